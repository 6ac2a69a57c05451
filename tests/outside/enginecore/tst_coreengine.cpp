/*
 * Drives the engine singleton through CoreEngineControl, which plays the server: it signs users
 * in, sets the answers to requests and raises link and kick-out events. The tests hold two moments
 * apart: state such as the uid or the kicked-out flag changes inside the call, while the matching
 * signal comes only once the event loop runs. So a spy is created before the call it watches,
 * checked to be empty right after it, and then awaited with QTRY_COMPARE. The engine and the
 * journal are shared by the whole process and are reset around each test.
 */
#include "enginecore/avatarmanager.h"
#include "enginecore/coreengine.h"
#include "enginecore/coreenginecontrol.h"
#include "journal.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using VunEngine::CoreEngine;
using VunEngine::CoreEngineControl;

class TestCoreEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode moves the standard writable locations to separate folders, so a run leaves the
        // user's own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("pelrow");
        // The default upgrade answer is expected to offer this same version, which
        // requestsAreAnsweredLater reads out of the link.
        QCoreApplication::setApplicationVersion("1.0.1.5");
    }

    void init() { Journal::clear(); }
    // Dropping the singleton keeps a signed-in user or a changed upgrade answer from reaching the
    // next test.
    void cleanup() { CoreEngine::release(); }

    void signInSetsTheUser()
    {
        CoreEngine *engine = CoreEngine::instance();
        QSignalSpy uid(engine, &CoreEngine::signalUidChanged);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        QCOMPARE(engine->getUid(), quint64(10001));
        QCOMPARE(engine->getAccount(), QString("teacher"));
        QVERIFY(AvatarManager::instance().hasAavatar(10001));
        QVERIFY(uid.isEmpty()); // arrives like a server message
        QTRY_COMPARE(uid.count(), 1);
        QCOMPARE(uid.first().first().toULongLong(), quint64(10001));

        // Signing in over the first user replaces it. This one has no nickname, so the display
        // name falls back to the account, and no avatar is stored for it.
        CoreEngineControl::signIn(CoreEngineControl::demoUser("newcomer"));
        QVERIFY(engine->getNickname().isEmpty());
        QCOMPARE(engine->getDisplayName(), QString("newcomer"));
        QVERIFY(!AvatarManager::instance().hasAavatar(engine->getUid()));
    }

    void requestsAreAnsweredLater()
    {
        CoreEngine *engine = CoreEngine::instance();
        QSignalSpy info(engine, &CoreEngine::signalUserInfoGet);
        QSignalSpy avatar(engine, &CoreEngine::signalUserAvatarGet);
        QSignalSpy upgrade(engine, &CoreEngine::finishGetUpgradeInfo);
        QVERIFY(engine->requestLoginReady());
        engine->requestUpgradeInfo();
        QVERIFY(info.isEmpty() && avatar.isEmpty() && upgrade.isEmpty());
        // Only the last request is awaited. The two answers belonging to requestLoginReady are
        // then compared without waiting, so they have to come no later than the upgrade answer.
        QTRY_COMPARE(upgrade.count(), 1);
        QCOMPARE(info.count(), 1);
        QCOMPARE(avatar.count(), 1);

        // The offered version is the fourth "_" part of the link's file name.
        const QString link = upgrade.first().at(3).toString();
        QCOMPARE(upgrade.first().at(0).toULongLong(), 0ull);
        QCOMPARE(QUrl(link).fileName().split('_').value(3), QString("1.0.1.5"));
        QVERIFY(link.startsWith(engine->getServerUrl() + "/"));

        CoreEngineControl::setUpgradeAnswer(0, "2.0.0.1", "1.0.0.0",
                                            "http://127.0.0.1:1/d/pelrow_setup_win7_2.0.0.1_.exe");
        engine->requestUpgradeInfo();
        QTRY_COMPARE(upgrade.count(), 2);
        QCOMPARE(upgrade.last().at(1).toString(), QString("2.0.0.1"));
        // Requests are journaled when they are made, one entry per call, so the repeated upgrade
        // request shows up twice.
        QCOMPARE(Journal::calls("CoreEngine."),
                 (QStringList { "CoreEngine.requestLoginReady", "CoreEngine.requestUpgradeInfo",
                                "CoreEngine.requestUpgradeInfo" }));
    }

    void setUserInfoAnswers_data()
    {
        QTest::addColumn<uint>("code");
        QTest::newRow("accepted") << 0u;
        QTest::newRow("refused") << 7u;
    }

    void setUserInfoAnswers()
    {
        QFETCH(uint, code);
        CoreEngine *engine = CoreEngine::instance();
        CoreEngineControl::signIn(CoreEngineControl::demoUser("newcomer"));
        CoreEngineControl::setUserInfoAnswer(code);
        QSignalSpy set(engine, &CoreEngine::signalUserInfoSet);
        QSignalSpy info(engine, &CoreEngine::signalUserInfoGet);
        engine->setUserInfo("Kim", "", 0, "2001-02-03", 0, "");
        QTRY_COMPARE(set.count(), 1);
        QCOMPARE(set.first().first().toUInt(), code);
        // An accepted change is followed by fresh user info, which must be there by the time the
        // answer is seen. A refusal with code 7 sends none.
        QCOMPARE(info.count(), code == 0 ? 1 : 0);
        // The newcomer starts without a nickname or date, so after a refusal both must still be
        // empty: nothing is taken over before the server agrees.
        QCOMPARE(engine->getNickname(), code == 0 ? QString("Kim") : QString());
        QCOMPARE(engine->getProfileDate(), code == 0 ? QDate(2001, 2, 3) : QDate());
    }

    void serverEventsComeQueued()
    {
        CoreEngine *engine = CoreEngine::instance();
        CoreEngineControl::signIn(CoreEngineControl::demoUser("student"));
        QSignalSpy kickout(engine, &CoreEngine::signalKickout);
        QSignalSpy lost(engine, &CoreEngine::signalBasicBreakdown);
        QSignalSpy back(engine, &CoreEngine::signalBasicReconnected);
        CoreEngineControl::linkLost();
        CoreEngineControl::linkBack();
        CoreEngineControl::kickOut();
        QVERIFY(engine->isKickout()); // the state at once, the signal later
        QVERIFY(kickout.isEmpty());
        // The kick-out was raised last. Once it has arrived, the two link signals queued before it
        // must have arrived as well, so they need no wait of their own.
        QTRY_COMPARE(kickout.count(), 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(back.count(), 1);
        // A new sign-in clears the kicked-out state.
        CoreEngineControl::signIn(CoreEngineControl::demoUser("student"));
        QVERIFY(!engine->isKickout());
    }

    void releaseIsJournaled()
    {
        CoreEngine::instance();
        CoreEngine::release();
        QVERIFY(Journal::contains("CoreEngine.release"));
        QCOMPARE(CoreEngine::instance()->getUid(), quint64(0)); // a fresh engine
    }
};

VUN_TEST_MAIN(TestCoreEngine)
#include "tst_coreengine.moc"
