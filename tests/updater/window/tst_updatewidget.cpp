/*
 * Exercises the update window by calling its slots by name and clicking its buttons, then reads
 * the results from child widgets found by object name. Each test builds a fresh window per data
 * row. When a slot asks a question in a message box, an answerer installed beforehand notes the
 * text and presses a button, while endsApplication() reports whether the action quit the program.
 * The opener hook, the answerer and mainAppName outlive a single test, so init() and cleanup() set
 * or clear them around every row.
 */
#include "extractarguments.h"
#include "testenv.h"
#include "updatewidget.h"
#include "utils.h"
#include "vunmessagebox.h"
#include "windowaudit.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Runs `action` inside an event loop, as the window's slots run in the updater, and tells
// whether the action ended the application's event loop with code 0.
bool endsApplication(const std::function<void()> &action)
{
    // The action runs from a zero timer, so the loop is already running when it starts. An action
    // that quits the application stops this loop with code 0, isRunning() turns false and exit(1)
    // is skipped; an action that merely returns gives code 1.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        action();
        if (loop.isRunning())
            loop.exit(1);
    });
    const int code = loop.exec();
    // After QCoreApplication::exit every new loop of the thread returns at once, until the
    // application's own loop has run: run it once, so that later loops start again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The quit timer has to be queued before this call, otherwise exec() would wait forever when
    // the action did not quit.
    QCoreApplication::exec();
    return code == 0;
}

// Looks the slot up by name in the meta-object, so its access level does not matter, and runs it
// before returning. An unknown name or a wrong argument type fails the QVERIFY, which leaves only
// this helper: the calling test carries on.
void invoke(QObject *receiver, const char *slot, QGenericArgument a = {}, QGenericArgument b = {})
{
    QVERIFY(QMetaObject::invokeMethod(receiver, slot, Qt::DirectConnection, a, b));
}

// Reads the picture at window coordinates without scaling, so it needs a device pixel ratio of 1.
QColor pixelOf(const QImage &window, QWidget *widget, QPoint at)
{
    return window.pixelColor(widget->mapTo(widget->window(), at));
}

// A Qt message handler is a plain function that cannot capture anything, so what it needs is kept
// at namespace level.
QtMessageHandler previousHandler = nullptr;
QStringList warnings;

// Passes each message on to the earlier handler, so the test log stays complete while looks()
// gathers its list.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
    previousHandler(type, context, message);
}

} // namespace

// QtTest calls the private slots itself: a slot ending in _data fills the table for its namesake,
// and init() and cleanup() surround every row.
class TestUpdateWidget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // looks() changes this shared value, so it is set back before each row.
        ExtractArguments::instance()->mainAppName = QStringLiteral("Quorvel");
        // Records the address instead of opening a browser, and reports success to the caller.
        Utils::setUrlOpener([this](const QUrl &url) {
            openedPages << url;
            return true;
        });
        // One test object serves all rows; pages left from an earlier row would spoil the count in
        // errorNotice().
        openedPages.clear();
    }

    // Runs after a failed check too. The answerers capture local variables of their test by
    // reference and must not outlive it.
    void cleanup()
    {
        Updater::VunMessageBox::setAnswerer(nullptr);
        Utils::setUrlOpener(nullptr);
    }

    void progress_data()
    {
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<qlonglong>("ready");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("figure");

        // A progress bar's range is an int, at most 2147483647, which 3000000000 exceeds. Total
        // and ready are both divided by 100, giving 15000000 of 30000000, still 50 %.
        QTest::newRow("3 GB scaled by 100")
            << 3000000000LL << 1500000000LL << 30000000 << 15000000 << "50 %";
        QTest::newRow("100 MB not scaled")
            << 100000000LL << 25000000LL << 100000000 << 25000000 << "25 %";
        // 2 of 3 is 66.67 %, so cutting off the decimals would give 66 and fail.
        QTest::newRow("rounded") << 3LL << 2LL << 3 << 2 << "67 %";
        QTest::newRow("ready equals total") << 1000LL << 1000LL << 1000 << 1000 << "100 %";
        // The bar is held at its maximum of 1000 and the figure at 100 %, not 150 %.
        QTest::newRow("ready above total") << 1000LL << 1500LL << 1000 << 1000 << "100 %";
        // A total of zero must not lead to a division by zero; the figure expected is 100 %.
        QTest::newRow("empty range") << 0LL << 0LL << 0 << 0 << "100 %";
    }

    void progress()
    {
        QFETCH(qlonglong, total);
        QFETCH(qlonglong, ready);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, figure);

        UpdateWidget window;
        invoke(&window, "downloadProcessChange", Q_ARG(qlonglong, total), Q_ARG(qlonglong, ready));
        auto *bar = window.findChild<QProgressBar *>("progressBar");
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->value(), value);
        QCOMPARE(window.findChild<QLabel *>("progressValueLabel")->text(), figure);
    }

    void stateLine_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("figure");

        QTest::newRow("5: downloading keeps the figure") << 5 << "40 %";
        QTest::newRow("6: downloaded clears it") << 6 << "";
    }

    void stateLine()
    {
        QFETCH(int, state);
        QFETCH(QString, figure);

        UpdateWidget window;
        // Progress goes first, so that there is a figure to keep or clear: 200 of 500 is 40 %.
        invoke(&window, "downloadProcessChange", Q_ARG(qlonglong, 500), Q_ARG(qlonglong, 200));
        invoke(&window, "updateStateChange", Q_ARG(int, state), Q_ARG(QString, "Step text"));
        QCOMPARE(window.findChild<QLabel *>("stateLabel")->text(), QStringLiteral("Step text"));
        QCOMPARE(window.findChild<QLabel *>("progressValueLabel")->text(), figure);
        // Holds in both rows: state 6 empties the text but leaves the bar where it was.
        QCOMPARE(window.findChild<QProgressBar *>("progressBar")->value(), 200);
    }

    void errorNotice_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("showError");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("redLine");
        QTest::addColumn<bool>("opensPage");

        QTest::newRow("error shown, yes opens the page")
            << "Write file error" << true << "btnYes"
            << "<span style='color: #FF8567;'>Write file error</span>" << true;
        // With showError false, a general sentence stands in for the error text.
        QTest::newRow("error hidden, no keeps the page closed")
            << "Write file error" << false << "btnNo"
            << "<span style='color: #FF8567;'>There are some minor accidents about update.</span>"
            << false;
        // The label shows rich text, so the angle brackets must arrive escaped or the error could
        // put a link into the box.
        QTest::newRow("markup in the error is shown as text")
            << "<a href='file:/x'>disk</a> full" << true << "btnNo"
            << "<span style='color: #FF8567;'>&lt;a href='file:/x'&gt;disk&lt;/a&gt; "
               "full</span>"
            << false;
        // Line breaks become <br/>, and the later lines carry their own indent; the first line's
        // indent stands before the span, as the check in errorNotice() shows.
        QTest::newRow("each line of the error on a line of its own")
            << "Why the install was given up.\nWhat was kept.\nThe download error." << true
            << "btnNo"
            << "<span style='color: #FF8567;'>Why the install was given up.<br/>&nbsp;&nbsp;What "
               "was kept.<br/>&nbsp;&nbsp;The download error.</span>"
            << false;
    }

    void errorNotice()
    {
        QFETCH(QString, error);
        QFETCH(bool, showError);
        QFETCH(QString, answer);
        QFETCH(QString, redLine);
        QFETCH(bool, opensPage);

        UpdateWidget window;
        QString message;
        Updater::VunMessageBox::setAnswerer([&](Updater::VunMessageBox *box) {
            message = box->findChild<QLabel *>("vun_msgbox_messageLabel")->text();
            box->findChild<QPushButton *>(answer)->click();
        });
        // Both answers must end the application with code 0, whether or not the page was opened.
        QVERIFY(endsApplication([&] {
            invoke(&window, "updateErrorNotice", Q_ARG(QString, error), Q_ARG(bool, showError));
        }));
        QVERIFY2(message.startsWith("&nbsp;&nbsp;" + redLine + "<br/><br/>"), qPrintable(message));
        QVERIFY(message.endsWith("<br/><br/><span style='color: #666666;'>Whether to download "
                                 "from the official website?</span>"));
        QCOMPARE(openedPages.size(), opensPage ? 1 : 0);
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("exits");

        QTest::newRow("yes exits") << "btnYes" << true;
        QTest::newRow("no keeps running") << "btnNo" << false;
        QTest::newRow("its close button keeps running") << "vun_msgbox_btnClose" << false;
    }

    void exitQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, exits);

        UpdateWidget window;
        window.show();
        QString message;
        Updater::VunMessageBox::setAnswerer([&](Updater::VunMessageBox *box) {
            message = box->findChild<QLabel *>("vun_msgbox_messageLabel")->text();
            box->findChild<QPushButton *>(answer)->click();
        });
        // The click brings up the question, and only btnYes may end the application.
        QCOMPARE(endsApplication([&] { window.findChild<QPushButton *>("closeBtn")->click(); }),
                 exits);
        // The message stays empty if no box came up, which the rows expecting no exit could not
        // otherwise tell from a refusal.
        QCOMPARE(message, QStringLiteral("Do you want to exit update?"));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("mainAppName");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QColor>("chunk");

        QTest::newRow("default") << "Quorvel"
                                 << "contentWidget"
                                 << ""
                                 << ":/images/quorvel_bg.png" << QColor("#30BA78");
        // This look has its own widget names: one for the content, and the suffix _meeting for the
        // bar and labels.
        QTest::newRow("pelrow") << "pelrow"
                                << "contentWidget_pelrow"
                                << "_meeting"
                                << ":/images/pelrow_bg.png" << QColor("#4C6DF2");
    }

    // Renders both looks as a user sees them mid-download; the pictures are kept beside the
    // test for a person to look at.
    void looks()
    {
        QFETCH(QString, mainAppName);
        QFETCH(QString, content);
        QFETCH(QString, suffix);
        QFETCH(QString, background);
        QFETCH(QColor, chunk);

        // Has to be set before the window is constructed, since the row expects that window to
        // have the matching look.
        ExtractArguments::instance()->mainAppName = mainAppName;
        warnings.clear();
        // Installed before the window exists and removed after the grab, so warnings from
        // construction, styling and painting all count.
        previousHandler = qInstallMessageHandler(collectWarnings);
        UpdateWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        invoke(&window, "downloadProcessChange", Q_ARG(qlonglong, 1000), Q_ARG(qlonglong, 420));
        invoke(&window, "updateStateChange", Q_ARG(int, 5),
               Q_ARG(QString, "Downloading incremental patch package"));
        const QImage image = window.grab().toImage();
        qInstallMessageHandler(previousHandler);
        // Saved ahead of the checks below, so a failing row still leaves its picture.
        image.save(QCoreApplication::applicationDirPath()
                   + QStringLiteral("/updatewidget-%1.png").arg(QString(QTest::currentDataTag())));

        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(image.size(), QSize(568, 408));

        auto *contentWidget = window.findChild<QWidget *>(content);
        QVERIFY(contentWidget);
        // The same point is read in the window and in the background image, so the image must be
        // drawn unscaled from the widget's top left corner, with nothing covering this spot.
        const QPoint inContent(40, 120);
        QCOMPARE(pixelOf(image, contentWidget, inContent),
                 QImage(background).pixelColor(inContent));

        auto *bar = window.findChild<QProgressBar *>("progressBar" + suffix);
        QVERIFY(bar);
        // At 420 of 1000 the filled part covers 42 % of the bar, so a point 10 pixels from its
        // left edge shows the chunk colour.
        QCOMPARE(pixelOf(image, bar, QPoint(10, 3)), chunk);
        QVERIFY(window.findChild<QLabel *>("stateLabel" + suffix));
        QVERIFY(window.findChild<QLabel *>("progressValueLabel" + suffix));
        VUN_AUDIT_WINDOW(&window);
    }

private:
    QList<QUrl> openedPages;
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
VUN_TEST_MAIN(TestUpdateWidget)
#include "tst_updatewidget.moc"
