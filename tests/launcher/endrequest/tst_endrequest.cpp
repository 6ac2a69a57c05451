// SIGTERM, SIGINT and SIGHUP to a running client end it as its "Exit" does: exit code 0, the
// plug-ins shut down (the shell releases its engines), the log ends with its closing line
// and no buffer file is left.

#include "logdecoder.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

QString appData()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/pelrow");
}

QProcessEnvironment clientEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Chromium's sandbox refuses to start as root; users are never root.
    if (geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return env;
}

// The local socket the client's first instance listens on (singleinstance's naming).
QString instanceSocket()
{
    return QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))
        + QStringLiteral("/pelrow-%1").arg(getuid());
}

// A later start hands a URL over; it ends with 0 once the running client's event loop, with
// its plug-ins loaded, has taken it.
bool clientAnswers()
{
    QProcess later;
    later.setProcessEnvironment(clientEnvironment());
    later.start(PELROW, { QStringLiteral("pelrow://ready") });
    return later.waitForFinished(20000) && later.exitStatus() == QProcess::NormalExit
        && later.exitCode() == 0;
}

} // namespace

class TestEndRequest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(appData()).removeRecursively();
        QVERIFY(QDir().mkpath(appData()));
        QFile settings(appData() + QStringLiteral("/settings.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QByteArray("[General]\ndemoAutoLogin=teacher\nlogPublicKey=")
                       + kTestLogPublicKey + "\n");
    }

    void signalEndsTheClientAsExitDoes_data()
    {
        QTest::addColumn<int>("signal");

        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsTheClientAsExitDoes()
    {
        QFETCH(int, signal);

        QProcess client;
        client.setProcessEnvironment(clientEnvironment());
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(PELROW, QStringList());
        QVERIFY(client.waitForStarted(5000));
        // Only once the client listens, or the later start would be a second client.
        QVERIFY(QTest::qWaitFor([] { return QFileInfo::exists(instanceSocket()); }, 20000));
        QVERIFY(clientAnswers());

        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);

        const QDir logFolder(appData() + QStringLiteral("/log"));
        QCOMPARE(logFolder.entryList({ "*.mmap2" }, QDir::Files), QStringList());
        const QStringList logs = logFolder.entryList({ "*.xlog" }, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile file(logFolder.filePath(logs.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(file.readAll());
        QVERIFY(log.clean());
        QList<QByteArray> lines = log.lines();
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().startsWith("$$$$$$$$$$"), lines.last().constData());

        auto indexOf = [&](const QByteArray &text) {
            for (int i = 0; i < lines.size(); ++i) {
                if (lines.at(i).contains(text))
                    return i;
            }
            return -1;
        };
        const int request = indexOf("end request: signal " + QByteArray::number(signal));
        const int released = indexOf("release engine end");
        QVERIFY(request >= 0);
        QVERIFY(released > request);
    }
};

VUN_TEST_GUILESS_MAIN(TestEndRequest)
#include "tst_endrequest.moc"
