// The check-for-update window against the offline core engine: what each upgrade answer
// shows, and the hand-over to the updater (a fake "VunUpdater" that records its arguments).
#include "checkupdatetimeout.h"
#include "enginecore.h"
#include "journal.h"
#include "pages/checkupdatewidget.h"
#include "testenv.h"
#include "windowaudit.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using VunEngine::CoreEngineControl;

namespace {

const QString kVersion = "1.0.1.5b";
const QString kServer = "http://127.0.0.1:9/svc";

QString link(const QString &fileName)
{
    return "https://cdn.example/download/" + fileName;
}

QString updaterPath()
{
    return QCoreApplication::applicationDirPath() + "/VunUpdater";
}

QByteArray readCalls()
{
    QFile calls(updaterPath() + ".calls");
    return calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray();
}

} // namespace

class TestCheckUpdateWidget : public QObject
{
    Q_OBJECT

    CheckUpdateWidget *window = nullptr;

    QLabel *tip() const { return window->findChild<QLabel *>("tipLabel"); }
    bool shows(const char *button) const
    {
        return window->findChild<QPushButton *>(QString::fromLatin1(button))->isVisibleTo(window);
    }

    // Shows the window and waits for the engine's answer to arrive.
    void check()
    {
        Journal::clear();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(!window->findChild<QTimer *>()->isActive());
    }

    // Runs updateSlot inside an event loop: 0 when the window ended the client's loop.
    int runUpdate()
    {
        QEventLoop loop;
        QTimer::singleShot(0, window, [this] { QMetaObject::invokeMethod(window, "updateSlot"); });
        QTimer::singleShot(500, &loop, [&loop] { loop.exit(7); });
        return loop.exec();
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QCoreApplication::setApplicationVersion(kVersion);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::setServerUrl(kServer);
    }

    void init() { window = new CheckUpdateWidget; }

    void cleanup()
    {
        delete window;
        window = nullptr;
        QFile::remove(updaterPath());
        QFile::remove(updaterPath() + ".calls");
    }

    void answers_data()
    {
        QTest::addColumn<qulonglong>("code");
        QTest::addColumn<QString>("downloadLink");
        QTest::addColumn<QString>("tipPart");
        QTest::addColumn<bool>("recheck");
        QTest::addColumn<bool>("update");

        const QString failed = "Failed to get upgrade information";
        const QString newer = "A new version";
        const QString latest = "is already the latest version :" + kVersion;
        // clang-format off
        //                              code   downloadLink                                          tipPart            recheck update
        QTest::newRow("error, no link") << 5ull << ""                                                << ""              << false << false;
        QTest::newRow("error")          << 5ull << link("pelrow_setup_win7_1.0.2.0_release.exe")    << failed          << true  << false;
        QTest::newRow("newer")          << 0ull << link("pelrow_setup_win7_1.0.2.0_release.exe")    << newer + " 1.0.2.0" << true << true;
        QTest::newRow("older")          << 0ull << link("pelrow_setup_win7_1.0.0.9_release.exe")    << newer + " 1.0.0.9" << true << true;
        QTest::newRow("case only")      << 0ull << link("pelrow_setup_win7_1.0.1.5B_release.exe")   << newer           << true  << true;
        QTest::newRow("equal")          << 0ull << link("pelrow_setup_win7_1.0.1.5b_release.exe")   << latest          << true  << false;
        QTest::newRow("short name")     << 0ull << link("pelrow_setup_1.0.2.0.exe")                 << failed          << true  << false;
        QTest::newRow("empty part")     << 0ull << link("pelrow_setup_win7__release.exe")           << failed          << true  << false;
        QTest::newRow("markup version") << 0ull << link("pelrow_setup_win7_<u>9_release.exe")       << "&lt;u&gt;9"    << true  << true;
        // clang-format on
    }

    void answers()
    {
        QFETCH(qulonglong, code);
        QFETCH(QString, downloadLink);
        QFETCH(QString, tipPart);
        QFETCH(bool, recheck);
        QFETCH(bool, update);

        CoreEngineControl::setUpgradeAnswer(code, "", "", downloadLink);
        check();
        QCOMPARE(Journal::calls("CoreEngine.requestUpgradeInfo").size(), 1);
        if (tipPart.isEmpty())
            QVERIFY(tip()->text().isEmpty());
        else
            QVERIFY2(tip()->text().contains(tipPart), qPrintable(tip()->text()));
        // Nothing from the answer is read as markup; the feature link opens in the browser.
        QVERIFY(!tip()->text().contains("<u>"));
        QVERIFY(tip()->openExternalLinks());
        QCOMPARE(shows("recheckBtn_meeting"), recheck);
        QCOMPARE(shows("updateBtn_meeting"), update);
        VUN_AUDIT_WINDOW(window);
    }

    void failedAnswerKeepsShownState()
    {
        CoreEngineControl::setUpgradeAnswer(0, "", "", link("pelrow_setup_win7_1.0.2.0_x.exe"));
        check();
        const QString offered = tip()->text();
        // An answer without a link changes nothing that is shown.
        CoreEngineControl::setUpgradeAnswer(3, "", "", "");
        QTest::mouseClick(window->findChild<QPushButton *>("recheckBtn_meeting"), Qt::LeftButton);
        QTRY_VERIFY(!window->findChild<QTimer *>()->isActive());
        QCOMPARE(tip()->text(), offered);
        QVERIFY(shows("updateBtn_meeting"));
    }

    void updaterMissingKeepsClient()
    {
        CoreEngineControl::setUpgradeAnswer(0, "", "",
                                            link("pelrow_setup_win7_1.0.2.0_release.exe"));
        check();
        QTest::ignoreMessage(QtWarningMsg,
                             "the updater could not be started; the client keeps running");
        QCOMPARE(runUpdate(), 7);
        QVERIFY(shows("updateBtn_meeting"));
    }

    // The server's address with the link's path is where the updater fetches from: a path
    // that would carry it to another host is refused, at the answer and at "Update".
    void updateAddressStaysOnServer()
    {
        QVERIFY(QFile::copy(FAKE_PROGRAM, updaterPath()));
        const QString hostile = "mailto:@evil.example/pelrow_setup_win7_1.0.2.0_release.exe";
        // Under a server address with a path the link's path stays on the server.
        CoreEngineControl::setUpgradeAnswer(0, "", "", hostile);
        check();
        QVERIFY(shows("updateBtn_meeting"));
        // The server's address changes before the user chooses "Update".
        CoreEngineControl::setServerUrl("http://127.0.0.1:9");
        QTest::ignoreMessage(QtWarningMsg,
                             "update address leaves the server; the client keeps running");
        QCOMPARE(runUpdate(), 7);
        QVERIFY(!QFile::exists(updaterPath() + ".calls"));
        // A new answer under the bare server address is a failed one.
        const QString refused = "upgrade answer whose link leaves the server: " + hostile;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(refused));
        window->hide();
        check();
        QVERIFY(tip()->text().contains("Failed to get upgrade information"));
        QVERIFY(!shows("updateBtn_meeting"));
        CoreEngineControl::setServerUrl(kServer);
    }

    // Last: once exit() was called outside the client's loop, no later loop runs.
    // Overlapping checks share the first one's deadline (a short time-out here; the real
    // 20 s in tst_checkupdatetimeout).
    void twoShowingsOneTimeout() { checkTwoShowingsOneTimeout(1200); }

    void updateHandsOverAndExits()
    {
        QVERIFY(QFile::copy(FAKE_PROGRAM, updaterPath()));
        CoreEngineControl::setUpgradeAnswer(0, "", "",
                                            link("pelrow_setup_win7_1.0.2.0_release.exe"));
        check();
        QCOMPARE(runUpdate(), 0);
        QTRY_VERIFY(readCalls().endsWith('\n'));
        QStringList arguments;
        const QJsonArray recorded = QJsonDocument::fromJson(readCalls()).array();
        for (const QJsonValue &value : recorded)
            arguments << value.toString();
        // The server's address with the link's path; an empty auto-login URL adds nothing.
        QCOMPARE(
            arguments,
            (QStringList { kVersion, kServer + "/download/pelrow_setup_win7_1.0.2.0_release.exe",
                           QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                           QCoreApplication::applicationName(), "teacher" }));
    }
};

VUN_TEST_MAIN(TestCheckUpdateWidget)
#include "tst_checkupdatewidget.moc"
