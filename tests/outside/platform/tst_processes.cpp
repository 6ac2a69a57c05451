/*
 * Checks the process functions against real processes. Copies of the sleeper program are installed
 * under chosen folders and names, started, and then looked up or killed through Platform. A
 * sleeper can start a second program and print its id, which gives the tests a grandchild that
 * QProcess knows nothing about. start() returns only after the sleeper has reported or the wait
 * has run out, and cleanup() ends whatever is left, so no process outlives its test.
 */
#include "platform.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Gone, or a zombie waiting for its parent: either way it no longer runs.
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray data = stat.readAll();
    // The line reads like "4711 (name) S ...", and the name may itself hold brackets or spaces. So
    // the last bracket is the one to go by, and the state letter stands two characters after it.
    const int close = data.lastIndexOf(')');
    return close >= 0 && data.mid(close + 2, 1) == "Z";
}

} // namespace

class TestProcesses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer because QProcess can't be copied or moved. The raw pointers that start()
    // returns stay good until cleanup().
    std::vector<std::unique_ptr<QProcess>> m_processes;
    // Kept apart because killing a QProcess ends only that process and not the program it started.
    QList<qint64> m_grandchildren;

    QString install(const QString &relativePath)
    {
        const QString path = m_dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy does not overwrite, so a file from an earlier call has to go first.
        QFile::remove(path);
        if (!QFile::copy(SLEEPER, path))
            return QString();
        QFile::setPermissions(path, QFile::permissions(SLEEPER));
        return path;
    }

    // Starts a program and waits until it is ready; returns its child's id when it has one.
    QProcess *start(const QString &program, const QStringList &arguments = {},
                    qint64 *child = nullptr)
    {
        auto process = std::make_unique<QProcess>();
        process->start(program, arguments);
        if (!process->waitForStarted(5000))
            return nullptr;
        QByteArray out;
        // Output may come in pieces, so it is gathered until the ready line is complete. Each wait
        // is limited to five seconds, so a silent program can't hang the test.
        while (!out.contains("ready\n") && process->waitForReadyRead(5000))
            out += process->readAll();
        // With output "4711\nready\n" the text before the first line break gives 4711.
        if (child) {
            *child = out.left(out.indexOf('\n')).toLongLong();
            m_grandchildren.append(*child);
        }
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

private slots:
    void cleanup()
    {
        for (qint64 pid : qAsConst(m_grandchildren))
            ::kill(pid_t(pid), SIGKILL);
        m_grandchildren.clear();
        for (auto &p : m_processes) {
            p->kill();
            p->waitForFinished(5000);
        }
        m_processes.clear();
    }

    // Three neighbours mark the limits: a child outside the folder, the same name in a folder
    // whose path begins alike, and another name inside the folder.
    void killStaysInsideInstallFolder()
    {
        const QString matched = install("inst/bin/worker");
        const QString childProgram = install("elsewhere/helper");
        const QString sameNameNextDoor = install("inst-old/worker");
        const QString otherName = install("inst/bin/companion");
        QVERIFY(!matched.isEmpty() && !childProgram.isEmpty() && !sameNameNextDoor.isEmpty()
                && !otherName.isEmpty());

        qint64 childPid = 0;
        QProcess *target = start(matched, { childProgram }, &childPid);
        QProcess *neighbour = start(sameNameNextDoor);
        QProcess *companion = start(otherName);
        QVERIFY(target && neighbour && companion && childPid > 0);

        // Two, for the worker and its child: the child goes with its parent although its own name
        // and folder don't match. The .exe suffix is ignored.
        QCOMPARE(Platform::killProcessesByImageName("worker.exe", m_dir.filePath("inst")), 2);

        QVERIFY(target->waitForFinished(5000));
        QCOMPARE(target->exitStatus(), QProcess::CrashExit);
        // Polled, because the grandchild is not ours to wait for and may remain a zombie for a
        // moment.
        QTRY_VERIFY(ended(childPid));
        QVERIFY(!ended(neighbour->processId()));
        QVERIFY(!ended(companion->processId()));

        QCOMPARE(Platform::killProcessesByImageName("worker", m_dir.filePath("nowhere")), 0);
        // The worker is gone by now, so a repeated call finds nothing to kill.
        QCOMPARE(Platform::killProcessesByImageName("worker", m_dir.filePath("inst")), 0);
    }

    void processRunning_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");

        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("own name") << true << self << true;
        // The name is compared without regard to case or a trailing .exe, as Windows callers write
        // it.
        QTest::newRow("suffix and case") << true << self.toUpper() + ".exe" << true;
        QTest::newRow("other name") << true << "pelrow" << false;
        QTest::newRow("ended process") << false << self << false;
    }

    void processRunning()
    {
        QFETCH(bool, own);
        QFETCH(QString, name);
        QFETCH(bool, running);

        qint64 pid = QCoreApplication::applicationPid();
        if (!own) {
            QProcess done;
            done.start(SLEEPER, QStringList());
            QVERIFY(done.waitForStarted(5000));
            pid = done.processId();
            done.kill();
            // Waiting also collects the process, so its id no longer stands for a zombie when it
            // is looked up.
            QVERIFY(done.waitForFinished(5000));
        }
        QCOMPARE(Platform::processRunning(pid, name), running);
    }
};

VUN_TEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
