/*
 * Feeds the tracker two clocks that the test moves by hand and counts its change signals. A change
 * means that the wall clock moved by clearly more or less than the steady clock since the last
 * look, so no real waiting or system time is involved.
 */
#include "enginecore/systemtimetracker.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QtTest>

class TestSystemTimeTracker : public QObject
{
    Q_OBJECT

private slots:
    void noticesWallClockJumps_data()
    {
        QTest::addColumn<qint64>("wallStep"); // how far the wall clock moves
        QTest::addColumn<qint64>("steadyStep"); // how far the steady clock moves
        QTest::addColumn<int>("changes");
        // clang-format off
        QTest::newRow("time passes")       << qint64(2000)     << qint64(2000)     << 0;
        // The gap between the steps decides: 3602000 - 2000 is 3600000 ms, an hour, and is
        // reported. The small correction leaves 27000 - 2000 = 25000 ms, which is tolerated, and
        // after sleep both clocks agree.
        QTest::newRow("set an hour ahead") << qint64(3602000)  << qint64(2000)     << 1;
        QTest::newRow("set a day back")    << qint64(-86398000) << qint64(2000)    << 1;
        QTest::newRow("small correction")  << qint64(27000)    << qint64(2000)     << 0;
        QTest::newRow("woke from sleep")   << qint64(7200000)  << qint64(7200000)  << 0;
        // clang-format on
    }

    void noticesWallClockJumps()
    {
        QFETCH(qint64, wallStep);
        QFETCH(qint64, steadyStep);
        QFETCH(int, changes);
        qint64 wall = 1700000000000;
        qint64 steady = 5000;
        // The lambdas capture by reference, so later additions to wall and steady are what the
        // tracker reads.
        SystemTimeTracker tracker({ [&] { return wall; }, [&] { return steady; } }, nullptr);
        QSignalSpy spy(&tracker, &SystemTimeTracker::systemTimeChanged);
        tracker.onStart();

        wall += wallStep;
        steady += steadyStep;
        tracker.check();
        QCOMPARE(spy.count(), changes);

        // One change is reported once; time then runs on from the new setting.
        wall += 2000;
        steady += 2000;
        tracker.check();
        tracker.check();
        QCOMPARE(spy.count(), changes);
    }
};

VUN_TEST_GUILESS_MAIN(TestSystemTimeTracker)
#include "tst_systemtimetracker.moc"
