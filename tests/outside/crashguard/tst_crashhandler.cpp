/*
 * Runs the crasher program as a child process for each kind of crash, then checks how it died and
 * what it left behind. A row's word tells the crasher what to do, and its signal number and name
 * are compared with the exit code and the first line of the dump.
 */
#include "testenv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TestCrashHandler : public QObject
{
    Q_OBJECT

private slots:
    void crashLeavesDump_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");

        QTest::newRow("null write") << "segv" << SIGSEGV << "SIGSEGV";
        QTest::newRow("abort") << "abort" << SIGABRT << "SIGABRT";
        QTest::newRow("arithmetic") << "fpe" << SIGFPE << "SIGFPE";
        QTest::newRow("bus") << "bus" << SIGBUS << "SIGBUS";
        QTest::newRow("illegal") << "ill" << SIGILL << "SIGILL";
    }

    void crashLeavesDump()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, name);

        QTemporaryDir dumps;
        QProcess crasher;
        crasher.start(CRASHER, { dumps.path(), how });
        QVERIFY(crasher.waitForStarted(5000));
        // Taken while the child counts as running, since QProcess reports 0 once it has finished.
        // The dump's file name starts with this id.
        const qint64 pid = crasher.processId();
        QVERIFY(crasher.waitForFinished(10000));

        // The process still dies of its signal.
        QCOMPARE(crasher.exitStatus(), QProcess::CrashExit);
        // For a crashed child on Unix, QProcess gives the signal number as the exit code.
        QCOMPARE(crasher.exitCode(), signal);

        const QStringList files
            = QDir(dumps.path()).entryList({ QStringLiteral("%1_*.dmp").arg(pid) }, QDir::Files);
        QCOMPARE(files.size(), 1);
        // Counting again without the name filter shows that no other file was left in the folder.
        QCOMPARE(QDir(dumps.path()).entryList(QDir::Files).size(), 1);
        QFile dump(dumps.filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(dump.readAll());
        QVERIFY2(text.startsWith(QStringLiteral("signal: %1 (%2)\n").arg(signal).arg(name)),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\npid: %1\n").arg(pid)));
        QVERIFY(text.contains(QRegularExpression("\ntime: [0-9]{10}\n")));
        // The crashing function must appear by name, so a backtrace of bare addresses is not
        // enough.
        QVERIFY2(text.contains("backtrace:\n") && text.contains("crashNow"), qPrintable(text));
    }
};

VUN_TEST_GUILESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
