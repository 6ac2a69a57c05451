/*
 * Signs in a demo guest, waits for the session to create its network test object, then emits that
 * object's change signal by hand. The Journal records the calls made, so the test can check that
 * nothing is written after 20 reports and that three calls follow in order at the 21st.
 */
#include "enginecore.h"
#include "extensionsystem.h"
#include "immgr.h"
#include "journal.h"
#include "sharedui.h"
#include "testenv.h"

#include <QtTest>

using VunEngine::CoreEngineControl;

// The network test's results are written once per process, at its 21st report; this
// executable holds that one process.
class TestNetworkResult : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;

private slots:
    void twentyFirstReportWritesTheResult()
    {
        QStandardPaths::setTestModeEnabled(true);
        ImMgr session;
        connect(ImSignalObject::instance(), &ImSignalObject::guestLoginSucceed, &session,
                &ImMgr::onGuestLoginSucceed);
        CoreEngineControl::signIn(CoreEngineControl::demoGuest());
        CoreEngineControl::setNetworkInfo(3, -1, 0);
        emit ImSignalObject::instance()->guestLoginSucceed();
        QTRY_VERIFY(session.networkTestObject());
        // The test object goes away after its last report; QPointer turns null then, which the
        // check near the end relies on.
        QPointer<CommandNetworkTest> test = session.networkTestObject();
        QSignalSpy reports(test.data(), &CommandNetworkTest::networkInfoChanged);

        // The loop counts through the spy, so a report the object emits by itself counts towards
        // the 20 as well.
        while (reports.size() < 20)
            emit test->networkInfoChanged();
        QVERIFY(!Journal::contains("SystemTestingResult.writeNetworkDelay"));

        emit test->networkInfoChanged();
        const QStringList written = Journal::calls("SystemTestingResult.");
        QCOMPARE(written,
                 (QStringList { "SystemTestingResult.writeNetworkDelay",
                                "SystemTestingResult.writeFrameLossRate",
                                "SystemTestingResult.postSystemInfo" }));
        const QList<Journal::Entry> entries = Journal::entries();
        // The 3 given to setNetworkInfo() must arrive here as the text "3%".
        for (const Journal::Entry &e : entries) {
            if (e.call == "SystemTestingResult.postSystemInfo")
                QCOMPARE(e.args, (QVariantList { "N/A", "3%" }));
        }
        QTRY_VERIFY(!test);
        QVERIFY(!session.networkTestObject());
        session.release();
    }
};

VUN_TEST_MAIN(TestNetworkResult)
#include "tst_networkresult.moc"
