// Buttons of the stand-ins that stand for something outside the system answer with a notice
// saying what would open there: the meeting of the number given, the device check, the
// chat of the contact found.

#include "coursepanel/classifiedmeetinglist.h"
#include "journal.h"
#include "logonkit/addmeetingdialog.h"
#include "peopleengine.h"
#include "peoplepanel/searchwidget.h"
#include "setupguide.h"
#include "testenv.h"
#include "windowaudit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The visible notices.
int visibleNotices()
{
    int count = 0;
    // Each comparison adds 0 or 1. Hidden notices do not count, so one that is closed but not yet
    // deleted is left out.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->objectName() == "standInNotice" && widget->isVisible();
    return count;
}

// The visible notice, or null.
QWidget *visibleNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "standInNotice" && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Gives an empty string when there is no notice or no label, so a test can poll the text before
// the notice has appeared.
QString noticeText()
{
    QWidget *notice = visibleNotice();
    auto *text = notice ? notice->findChild<QLabel *>("noticeText") : nullptr;
    return text ? text->text() : QString();
}

} // namespace

// The tests share one main window as owner of the notices. A test may leave its notice open:
// cleanup() closes it through the OK button, so the next test starts without one.
class TestStandInNotices : public QObject
{
    Q_OBJECT

    QWidget window;

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        window.setObjectName("mainWindow");
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Runs after each test function, a failed one included.
    void cleanup()
    {
        // The notice's OK closes and deletes it.
        if (QWidget *notice = visibleNotice()) {
            // The pointer turns null when the notice is deleted. That may take a turn of the event
            // loop, hence the polling below.
            QPointer<QWidget> guard(notice);
            notice->findChild<QPushButton *>("noticeOkButton")->click();
            QTRY_VERIFY(!guard);
        }
        QVERIFY(!visibleNotice());
    }

    void joinNamesTheMeeting()
    {
        auto *dialog = new AddMeetingDialog(&window);
        // The dialog frees itself on closing, so the test does not delete it; if it stays open,
        // its parent window does.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        auto *edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        QTest::keyClicks(edit, "402918336");
        // Typing the number alone must open nothing; the Return key is what submits it.
        QVERIFY(!visibleNotice());
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(visibleNotice());
        QVERIFY(noticeText().contains("402918336"));
        VUN_AUDIT_WINDOW(visibleNotice());
        // The owner is the main window and not the dialog, so the notice does not go away with the
        // dialog.
        QCOMPARE(visibleNotice()->parentWidget(), &window);
    }

    void deviceCheckSaysWhatWouldOpen()
    {
        EnvCheckAgent::instance()->showEnvCheck(&window);
        QTRY_VERIFY(visibleNotice());
        QVERIFY(noticeText().contains("camera"));
    }

    // A button pressed again, or another one, while a notice is open: one notice, saying the
    // latest thing, whose OK closes it, never a second one hidden under the first.
    void oneNoticePerWindow()
    {
        EnvCheckAgent::instance()->showEnvCheck(&window);
        QTRY_VERIFY(visibleNotice());
        EnvCheckAgent::instance()->showEnvCheck(&window);
        auto *dialog = new AddMeetingDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        auto *edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        QTest::keyClicks(edit, "519377204");
        QTest::keyClick(edit, Qt::Key_Return);
        // Polls the text and not the visibility, because the notice of the device check is already
        // showing at this point.
        QTRY_VERIFY(noticeText().contains("519377204"));
        QCOMPARE(visibleNotices(), 1);
        // Reusing a notice must renew its heading and its window title together, not just its
        // text.
        QCOMPARE(visibleNotice()->findChild<QLabel *>("noticeTitle")->text(),
                 visibleNotice()->windowTitle());
        VUN_AUDIT_WINDOW(visibleNotice());
    }

    void meetingInTheListNamesIt()
    {
        auto *list = new ClassifiedMeetingList(&window);
        list->setGeometry(0, 0, 500, 400);
        list->show();
        auto *rows = list->findChild<QListWidget *>("meetingList");
        QVERIFY(rows);
        // The test clicks the second row, so that a notice which names the first meeting
        // regardless of the row would fail.
        QVERIFY(rows->count() > 1);
        // Copied before the click, and relies on the rows being in the same order as
        // shownMeetings().
        const ClassifiedMeetingList::Meeting second = list->shownMeetings().at(1);
        QVERIFY(!visibleNotice());
        // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list widget.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualItemRect(rows->item(1)).center());
        QTRY_VERIFY(visibleNotice());
        QVERIFY(noticeText().contains(second.serialNumber));
        QVERIFY(noticeText().contains(second.title));
        QCOMPARE(visibleNotice()->parentWidget(), &window);
        // The list is a child of the shared window and would otherwise stay there for the next
        // tests. The notice belongs to the window, so it survives for cleanup().
        delete list;
    }

    void foundContactNamesItsChat()
    {
        VunEngine::ContactsEngine::instance()->requestData();
        // The search can find the contact only once the contact data has been loaded.
        QTRY_VERIFY(!VunEngine::ContactsEngine::instance()->allClusterInfos().isEmpty());
        QWidget page;
        auto *search = new SearchWidget(&page);
        auto *refer = new QWidget(&page);
        // Fills the page below the search field: 60 plus 400 is the page's height of 460.
        refer->setGeometry(0, 60, 300, 400);
        search->setReferWidget(refer);
        page.resize(300, 460);
        page.show();
        QTest::keyClicks(search->findChild<QLineEdit *>(), "Chen");
        // Looked up from the page, since the result tree need not be a child of the search widget.
        auto *tree = page.findChild<QTreeWidget *>("searchTree");
        QVERIFY(tree);
        // Exactly one entry may match "Chen", so the item clicked below is certain to be the
        // expected contact.
        QTRY_COMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *item = tree->topLevelItem(0);
        QVERIFY(!visibleNotice());
        // Cleared so that the entry checked at the end can come only from this click.
        Journal::clear();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        QTRY_VERIFY(visibleNotice());
        QVERIFY(noticeText().contains("Chen Wei"));
        QVERIFY(noticeText().contains("20002"));
        QVERIFY(Journal::contains("SearchWidget.openContact"));
    }

    // The field's clear button is there only while it holds text, and empties it.
    void searchFieldClearButton()
    {
        QWidget page;
        auto *search = new SearchWidget(&page);
        page.resize(300, 460);
        page.show();
        // Children of a page that is not shown count as invisible, which would make the first
        // check below pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *edit = search->findChild<QLineEdit *>();
        // QLineEdit keeps its clear button as an internal tool button, so it is found by type. It
        // is looked up anew on each call because its visibility changes with the text.
        auto clearButton = [edit]() -> QToolButton * {
            const QList<QToolButton *> buttons = edit->findChildren<QToolButton *>();
            for (QToolButton *button : buttons) {
                if (button->isVisible())
                    return button;
            }
            return nullptr;
        };
        QVERIFY(!clearButton());
        QTest::keyClicks(edit, "Chen");
        // Polled, as the button may appear and disappear with a delay after the text changes.
        QTRY_VERIFY(clearButton());
        QTest::mouseClick(clearButton(), Qt::LeftButton);
        QTRY_COMPARE(edit->text(), QString());
        QTRY_VERIFY(!clearButton());
    }
};

VUN_TEST_MAIN(TestStandInNotices)

#include "tst_standinnotices.moc"
