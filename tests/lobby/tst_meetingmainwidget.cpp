#include "corekit.h"
#include "coursepanel.h"
#include "enginecore.h"
#include "journal.h"
#include "logonkit.h"
#include "logonkit/addmeetingdialog.h"
#include "mainwindow.h"
#include "pages/custommeetingbutton.h"
#include "pages/meetingmainwidget.h"
#include "peopleengine.h"
#include "peoplepanel.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit.h"
#include "windowaudit.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

using VunEngine::CoreEngineControl;
using VunEngine::LessonStatus;

namespace {

// A join dialog as it was when it appeared.
struct Seen
{
    QString number;
    QWidget *parent = nullptr;
    bool guiThread = false;
    bool topModal = false;
};

// Counts the z-order changes a window is given (raise() sends one).
class RaiseCounter : public QObject
{
public:
    int raises = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++raises;
        return false;
    }
};

// A top-level window holding the page, as the main window's page stack does; a second page
// in the stack lets the tests leave the meeting page.
struct Host
{
    QWidget window;
    QStackedWidget *stack;
    MeetingMainWidget *page;

    Host()
        : stack(new QStackedWidget(&window))
        , page(new MeetingMainWidget(stack))
    {
        stack->addWidget(page);
        stack->addWidget(new QWidget(stack));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        window.resize(960, 720);
        window.show();
    }

    QList<CustomMeetingButton *> tiles() const
    {
        return page->findChildren<CustomMeetingButton *>();
    }
};

} // namespace

class TestMeetingMainWidget : public QObject
{
    Q_OBJECT

    QList<Seen> seen;
    QList<QPointer<AddMeetingDialog>> dialogs;
    // What the next dialog does once it has appeared; by default it is cancelled.
    std::function<int(AddMeetingDialog *)> onDialog;

    // A main window as the session manager leaves it after showing it.
    static MainWindow *shownWindow()
    {
        auto *w = new MainWindow;
        w->checkKickout();
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        VunMessageBox::setAnswerer([](VunMessageBox *) { return int(VunMessageBox::Ok); });
        AddMeetingDialog::setAnswerer([this](AddMeetingDialog *dialog) {
            seen.append({ dialog->meetingSerialNumber(), dialog->parentWidget(),
                          QThread::currentThread() == qApp->thread(),
                          QApplication::activeModalWidget() == dialog });
            dialogs.append(dialog);
            return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
        });
    }

    void init()
    {
        seen.clear();
        dialogs.clear();
        onDialog = nullptr;
        VunCourseAutoLogin::instance()->setUrlString(QString());
        QGuiApplication::clipboard()->clear();
        Journal::clear();
    }

    void cleanup()
    {
        // Windows closed by a test are deleted before the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leadsTo");
        // index  picture                                     text              leads to
        QTest::newRow("create") << 0 << ":/im/images/farlox/meetting_create.svg"
                                << "Create Meeting"
                                << "create on the hub";
        QTest::newRow("join") << 1 << ":/im/images/farlox/meeting_join.svg"
                              << "Join Meeting"
                              << "empty dialog";
        QTest::newRow("notes") << 2 << ":/im/images/farlox/meetting_note.svg"
                               << "Meeting Notes"
                               << "notes window";
    }

    // Each tile shows its picture and its text, and a click does what the tile says.
    void tiles()
    {
        QFETCH(int, index);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(QString, leadsTo);
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QCOMPARE(host.tiles().size(), 3);
        CustomMeetingButton *tile = host.tiles().at(index);
        QCOMPARE(tile->findChild<QLabel *>("textLabel")->text(), text);

        // The icon label shows the picture itself (a missing resource shows nothing).
        QSvgRenderer renderer(picture);
        QVERIFY(renderer.isValid());
        QImage expected(40, 40, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        renderer.render(&painter, QRectF(0, 0, 40, 40));
        painter.end();
        const QImage icon = tile->findChild<QLabel *>("iconLabel")->grab().toImage();
        QCOMPARE(icon.pixelColor(20, 4), expected.pixelColor(20, 4));

        QSignalSpy create(ImSignalObject::instance(), &ImSignalObject::menuCreateOpenClass);
        QTest::mouseClick(tile, Qt::LeftButton);
        const auto notes = host.window.findChildren<MeetingNoteListWidget *>();
        if (leadsTo == "create on the hub") {
            QCOMPARE(create.size(), 1);
            QVERIFY(seen.isEmpty());
            QVERIFY(notes.isEmpty());
        } else if (leadsTo == "empty dialog") {
            QCOMPARE(create.size(), 0);
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen.first().number, QString());
            QCOMPARE(seen.first().parent, host.page);
            QVERIFY(notes.isEmpty());
        } else {
            QCOMPARE(create.size(), 0);
            QVERIFY(seen.isEmpty());
            QCOMPARE(notes.size(), 1);
            QVERIFY(notes.first()->isVisible());
        }
        // Every dialog that was opened is gone again.
        QVERIFY(std::all_of(dialogs.begin(), dialogs.end(), [](const auto &d) { return !d; }));
    }

    // The page, the join dialog it opens and the notes window: each drawn whole.
    void pageAndWindowsAreDrawnWhole()
    {
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        VUN_AUDIT_WINDOW(&host.window);

        QStringList dialogFaults { "the join dialog never showed" };
        onDialog = [&dialogFaults](AddMeetingDialog *dialog) {
            dialogFaults = WindowAudit::faults(dialog);
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(host.tiles().at(1), Qt::LeftButton);
        QVERIFY2(dialogFaults.isEmpty(), qPrintable(dialogFaults.join('\n')));

        QTest::mouseClick(host.tiles().at(2), Qt::LeftButton);
        auto *notes = host.window.findChild<MeetingNoteListWidget *>();
        QVERIFY(notes && notes->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(notes));
        VUN_AUDIT_WINDOW(notes);
        notes->close();
    }

    // The notes window opens over the main window's centre, not in the screen's corner
    // where a window nobody placed lands without a window manager, and closes by a button
    // of its own, also where no title bar is drawn.
    void notesWindowLiesOverTheWindowAndCloses()
    {
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const QRect area = host.window.screen()->availableGeometry();
        const QPoint centre = area.center() + QPoint(23, 17);
        host.window.move(centre - host.window.rect().center());
        QTest::mouseClick(host.tiles().at(2), Qt::LeftButton);
        QPointer<MeetingNoteListWidget> notes = host.window.findChild<MeetingNoteListWidget *>();
        QVERIFY(notes && notes->isVisible());
        const QRect placed = notes->frameGeometry();
        QVERIFY2(area.contains(placed),
                 qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
        QVERIFY(qAbs(placed.center().x() - centre.x()) <= 4);
        QVERIFY(qAbs(placed.center().y() - centre.y()) <= 4);
        auto *close = notes->findChild<QPushButton *>("notesCloseButton");
        QVERIFY(close && close->isVisible());
        close->click();
        QTRY_VERIFY(!notes);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("number");
        // source            number
        QTest::newRow("hub") << "hub"
                             << "12345";
        QTest::newRow("hub, empty") << "hub"
                                    << "";
        QTest::newRow("clipboard") << "clipboard"
                                   << "123456789";
        QTest::newRow("start address") << "start address"
                                       << "246813579";
        QTest::newRow("other thread") << "thread"
                                      << "777888999";
    }

    // Whoever announces a meeting number, the page opens the join dialog with it, on the
    // GUI thread, as its own modal child.
    void numbers()
    {
        QFETCH(QString, source);
        QFETCH(QString, number);
        QScopedPointer<Host> host;
        QScopedPointer<MainWindow> window;
        MeetingMainWidget *page = nullptr;
        if (source == "hub" || source == "thread") {
            host.reset(new Host);
            page = host->page;
        } else {
            window.reset(shownWindow());
            QVERIFY(QTest::qWaitForWindowExposed(window.data()));
            page = window->findChild<MeetingMainWidget *>();
            QVERIFY(page);
        }

        if (source == "hub") {
            emit ImSignalObject::instance()->menuSearchOpenClass(number, false);
        } else if (source == "thread") {
            QScopedPointer<QThread> thread(QThread::create(
                [number] { emit ImSignalObject::instance()->menuSearchOpenClass(number, false); }));
            thread->start();
            QVERIFY(thread->wait(5000));
            QTRY_COMPARE(seen.size(), 1);
        } else if (source == "clipboard") {
            window->enableClassSnDetection();
            QVERIFY(seen.isEmpty());
            // The user copies an invitation elsewhere and comes back to the client.
            QWidget elsewhere;
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            QGuiApplication::clipboard()->setText("Join my lesson! Class number: 123 456 789");
            // The dialog that this opens takes the activation over at once.
            window->activateWindow();
            QTRY_COMPARE(seen.size(), 1);
        } else {
            VunCourseAutoLogin::instance()->setUrlString("pelrow://join?classSn=" + number);
            window->enableClassSnDetection();
        }

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().number, number);
        QCOMPARE(seen.first().parent, page);
        QVERIFY(seen.first().guiThread);
        QVERIFY(seen.first().topModal);
        QTRY_VERIFY(!dialogs.first());
    }

    void notesWindow()
    {
        Host host;
        CustomMeetingButton *notesTile = host.tiles().at(2);
        QTest::mouseClick(notesTile, Qt::LeftButton);
        QPointer<MeetingNoteListWidget> notes = host.window.findChild<MeetingNoteListWidget *>();
        QVERIFY(notes);
        RaiseCounter counter;
        notes->installEventFilter(&counter);

        // The second click brings the same window forward.
        QTest::mouseClick(notesTile, Qt::LeftButton);
        QCOMPARE(host.window.findChildren<MeetingNoteListWidget *>().size(), 1);
        QCOMPARE(host.window.findChild<MeetingNoteListWidget *>(), notes.data());
        QVERIFY(notes->isWindow());
        QVERIFY(notes->isVisible());
        QCOMPARE(notes->parentWidget(), &host.window);
        QCOMPARE(counter.raises, 1);

        // Closed by the user, it is gone; the next click makes a new one.
        notes->close();
        QTRY_VERIFY(!notes);
        QTest::mouseClick(notesTile, Qt::LeftButton);
        const auto again = host.window.findChildren<MeetingNoteListWidget *>();
        QCOMPARE(again.size(), 1);
        QVERIFY(again.first()->isVisible());
        QCOMPARE(Journal::calls("MeetingNoteListWidget.create").size(), 2);
    }

    // The recent meetings: ended, running, then coming ones; an empty list offers to create
    // one, which is announced on the hub.
    void recentMeetings()
    {
        Host host;
        auto *list = host.page->findChild<ClassifiedMeetingList *>();
        QVERIFY(list);
        QCOMPARE(list->property("recent"), QVariant(true));
        QCOMPARE(list->meetingFilter(),
                 (QVector<LessonStatus> { LessonStatus::Finished, LessonStatus::InProgress,
                                          LessonStatus::NotStarted }));
        list->setMeetings({});
        auto *createLink = list->findChild<QPushButton *>("createLink");
        QVERIFY(createLink->isVisible());
        QSignalSpy create(ImSignalObject::instance(), &ImSignalObject::menuCreateOpenClass);
        QTest::mouseClick(createLink, Qt::LeftButton);
        QCOMPARE(create.size(), 1);
    }

    // The contact search lies over the tiles; leaving the page resets it.
    void leavingThePageClearsTheSearch()
    {
        VunEngine::ContactsEngine::instance()->addClusterInfo(
            QSharedPointer<VunEngine::ClusterInfo>::create(VunEngine::ClusterID(501, 1),
                                                           "Alice Marsh"));
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        auto *edit = host.page->findChild<QLineEdit *>("searchEdit");
        QTest::keyClicks(edit, "ali");
        auto *popup = host.page->findChild<QWidget *>("popupWidget");
        auto *tree = popup->findChild<QTreeWidget *>("searchTree");
        QVERIFY(popup->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Alice Marsh"));
        QWidget *tiles = host.tiles().first()->parentWidget();
        QCOMPARE(QRect(popup->mapToGlobal(QPoint()), popup->size()),
                 QRect(tiles->mapToGlobal(QPoint()), tiles->size()));

        host.stack->setCurrentIndex(1);
        QVERIFY(edit->text().isEmpty());
        host.stack->setCurrentIndex(0);
        QVERIFY(!popup->isVisible());
        VunEngine::ContactsEngine::instance()->clearClusterInfos();
    }

    void locale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("Chinese") << "zh" << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("English") << "en" << QLocale(QLocale::English, QLocale::UnitedStates);
    }

    // The page follows the interface language chosen in the settings.
    void locale()
    {
        QFETCH(QString, lang);
        QFETCH(QLocale, locale);
        // The language takes effect at the next start: the store is read again.
        VunSettings::instance()->setTempLang(lang);
        QVERIFY(VunSettings::instance()->saveTempSettings());
        VunSettings::release();
        QCOMPARE(VunSettings::instance()->getUiLang(), lang);
        MeetingMainWidget page;
        QCOMPARE(page.locale(), locale);
    }

    void pageGoesWhileTheDialogRuns_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("page deleted") << "page deleted";
        QTest::newRow("main window closed") << "main window closed";
        QTest::newRow("kick-out") << "kick-out";
    }

    // The page's window can end under an open join dialog; the dialog goes with it and
    // nothing is freed twice.
    void pageGoesWhileTheDialogRuns()
    {
        QFETCH(QString, how);
        QPointer<MainWindow> window;
        QPointer<MeetingMainWidget> page;
        QScopedPointer<Host> host;
        if (how == "page deleted") {
            host.reset(new Host);
            page = host->page;
        } else {
            window = shownWindow();
            page = window->findChild<MeetingMainWidget *>();
        }
        onDialog = [&](AddMeetingDialog *) {
            QTimer::singleShot(0, [&] {
                if (how == "page deleted")
                    delete page.data();
                else if (how == "main window closed")
                    window->close();
                else
                    window->slotKickout();
            });
            return AddMeetingDialog::LeaveOpen;
        };
        emit ImSignalObject::instance()->menuSearchOpenClass("55555", false);
        QCOMPARE(seen.size(), 1);
        QTRY_VERIFY(!page);
        QVERIFY(!dialogs.first());
        QTRY_VERIFY(!window);
    }

    void twoNumbers_data()
    {
        QTest::addColumn<bool>("firstClosesFirst");
        QTest::newRow("second closes first") << false;
        QTest::newRow("first closes first") << true;
    }

    // A second number while a dialog is open opens a second dialog on top; either may be
    // closed first.
    void twoNumbers()
    {
        QFETCH(bool, firstClosesFirst);
        Host host;
        onDialog = [&](AddMeetingDialog *dialog) {
            if (dialogs.size() == 1) {
                emit ImSignalObject::instance()->menuSearchOpenClass("222", false);
                // The second dialog has come and gone; the first may have been closed.
                return dialog->isVisible() ? int(QDialog::Rejected) : AddMeetingDialog::LeaveOpen;
            }
            if (firstClosesFirst)
                dialogs.first()->reject();
            return int(QDialog::Rejected);
        };
        emit ImSignalObject::instance()->menuSearchOpenClass("111", false);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0).number, QString("111"));
        QCOMPARE(seen.at(1).number, QString("222"));
        QVERIFY(seen.at(1).topModal);
        QCOMPARE(seen.at(1).parent, host.page);
        QVERIFY(!dialogs.at(0));
        QVERIFY(!dialogs.at(1));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void tilePainting_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("white");
        // point                                 white card
        QTest::newRow("corner") << QPoint(9, 6) << false;
        QTest::newRow("left of the card") << QPoint(7, 45) << false;
        QTest::newRow("card's left edge") << QPoint(8, 45) << true;
        QTest::newRow("above the card") << QPoint(135, 4) << false;
        QTest::newRow("card's top edge") << QPoint(135, 5) << true;
        QTest::newRow("below the card") << QPoint(135, 85) << false;
        QTest::newRow("centre") << QPoint(135, 45) << true;
    }

    // The white card is inset 8 pixels left and right and 5 at the top and the bottom, with
    // rounded corners, over the tile picture that reaches 5 pixels past the tile.
    void tilePainting()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, white);
        CustomMeetingButton tile(":/im/images/farlox/meetting_create.svg", QString());
        tile.resize(270, 90);
        const QImage grab = tile.grab().toImage();

        QImage picture(270, 90, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QSvgRenderer(QString(":/chat/images/chat/meeting_item_bg.svg"))
            .render(&painter, QRectF(0, -5, 270, 100));
        painter.end();
        const QColor expected = white ? QColor(Qt::white) : picture.pixelColor(point);
        QVERIFY(expected.alpha() == 255);
        QCOMPARE(grab.pixelColor(point), expected);
    }
};

VUN_TEST_MAIN(TestMeetingMainWidget)
#include "tst_meetingmainwidget.moc"
