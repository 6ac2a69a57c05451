/*
 * Tests the single-instance application object from both ends of its socket: this process builds a
 * FarloxApplication in main and serves as the first instance, while a peer program started as a
 * child process plays the later ones. The tests share that one application object, so a test that
 * counts messages attaches its own signal spy before it provokes them. Messages for this process
 * are answered from its event loop, so a helper that waits for a sending peer has to keep the loop
 * running. The take-over test uses a separate name and the foreign-listener test separate users,
 * so neither involves this process's own server.
 */
#include "singleinstance.h"
#include "testenv.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used both as the application name in main and as the peer's first argument. The server name
// begins with it, so a peer started under another name does not find this process.
const char appName[] = "pelrowprobe";

struct PeerResult
{
    // Stays -1 when the peer did not start or was still running at the time limit, which differs
    // from the 0 and 1 the peer returns for sent and not sent.
    int exitCode = -1;
    QByteArray output;
};

// Runs a later instance while this process keeps serving.
PeerResult runPeer(const QStringList &arguments)
{
    QProcess peer;
    peer.start(PEER, arguments);
    PeerResult result;
    if (!peer.waitForStarted(5000))
        return result;
    // A blocking waitForFinished() would stop this process from reading and acknowledging the
    // peer's message, so the wait runs an event loop instead.
    QEventLoop loop;
    QObject::connect(&peer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // The loop is the timer's context object, so a peer that ends early takes the pending timeout
    // away with the loop.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // A peer that has already ended emitted finished() before anything was connected to it;
    // entering the loop would then idle until the timer.
    if (peer.state() != QProcess::NotRunning)
        loop.exec();
    result.exitCode = peer.state() == QProcess::NotRunning ? peer.exitCode() : -1;
    result.output = peer.readAllStandardOutput();
    return result;
}

// An instance that keeps running (a client), printing the messages it receives.
class ServingPeer
{
public:
    // Closing the input makes the peer's read() return 0, which quits its event loop in the normal
    // way. The kill is for a peer that does not react, and the second wait collects it before the
    // QProcess is destroyed.
    ~ServingPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    void start(const QString &name) { m_process.start(PEER, { name, "--serve" }); }
    // Ends the peer with no chance to clean up, so its socket file can stay behind.
    void kill() { m_process.kill(); }

    // Waits until the peer has printed `line`.
    bool waitForLine(const QByteArray &line)
    {
        // One deadline covers the whole call, so output that trickles in does not extend the wait.
        const QDeadlineTimer deadline(10000);
        for (;;) {
            // Output is kept across calls: a line that arrives in pieces is joined, and a line
            // printed before this call still counts.
            m_output += m_process.readAllStandardOutput();
            if (m_output.split('\n').contains(line))
                return true;
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Tests for a listener, not for a file: a socket left behind by a killed process exists but
// refuses the connection.
bool answers(const QString &serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    return socket.waitForConnected(1000);
}

// Builds a message as it travels on the socket: a four-byte big-endian length, then the body. The
// length is a separate argument so that it can disagree with the body; frame(3, "abc") gives the
// bytes 00 00 00 03 61 62 63.
QByteArray frame(quint32 length, const QByteArray &body)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(length, bytes.data());
    return bytes + body;
}

// Two unprivileged users (ids without an account, as setpriv allows) that share one
// temporary folder, as the users of one machine share /tmp.
const uid_t attackerId = 64101;
const uid_t victimId = 64102;

// The group gets the same number as the user, and root's supplementary groups are dropped so that
// they grant no access. The "--" keeps setpriv from reading the command's own options, such as
// --listen-at.
QStringList asUser(uid_t id, const QStringList &command)
{
    return QStringList { QStringLiteral("--reuid=%1").arg(id), QStringLiteral("--regid=%1").arg(id),
                         "--clear-groups", "--" }
    + command;
}

// The mode is set explicitly because mkpath() is subject to the umask. Giving a folder to another
// user needs root, which the calling test checks first.
bool makeFolder(const QString &path, uid_t owner, mode_t mode)
{
    return QDir().mkpath(path) && chown(QFile::encodeName(path).constData(), owner, owner) == 0
        && chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QtSingleApplication *app() { return static_cast<QtSingleApplication *>(qApp); }

private slots:
    // Another user squats the folder where this user's instances would meet, or gets a
    // listening socket of theirs into it: the start URL (with its ticket) must never reach
    // that listener, and the start goes on as the first instance.
    void anotherUsersListenerGetsNothing_data()
    {
        QTest::addColumn<QString>("squat");
        // In the first row the listener sits in a folder of the other user at the expected path;
        // in the second that path is a link to such a folder; in the third the folder is the
        // user's own and just the socket in it is foreign.
        QTest::newRow("open folder") << "folder";
        QTest::newRow("link") << "link";
        QTest::newRow("moved socket") << "socket";
    }
    void anotherUsersListenerGetsNothing()
    {
        QFETCH(QString, squat);
        if (getuid() != 0)
            QSKIP("needs root, to run two unprivileged users with setpriv");
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs setpriv (util-linux)");

        // The private test home becomes passable, and holds a shared temporary folder.
        QVERIFY(chmod(QFile::encodeName(TestEnv::home()).constData(), 0711) == 0);
        // Each row gets a folder of its own, so nothing is left over from the row before: "open
        // folder" becomes users-open-folder.
        const QString shared
            = TestEnv::home() + "/users-" + QString(QTest::currentDataTag()).replace(' ', '-');
        const QString tmp = shared + "/tmp";
        QVERIFY(makeFolder(shared, 0, 0755));
        QVERIFY(makeFolder(tmp, 0, 01777));
        const QString victimHome = shared + "/victim";
        QVERIFY(makeFolder(victimHome, victimId, 0700));
        // Without XDG_RUNTIME_DIR Qt makes "runtime-<user name>" in the temporary folder; the
        // other user made it first, so Qt refuses it.
        const passwd *account = getpwuid(victimId);
        // When the id has no account, getpwuid() returns null and the folder is named just
        // "runtime-".
        const QString squattedRuntime
            = tmp + "/runtime-" + QString::fromLocal8Bit(account ? account->pw_name : "");
        QVERIFY(makeFolder(squattedRuntime, attackerId, 0700));

        // The meeting place in the temporary folder, here instances-64102, with the socket
        // pelrowprobe-64102 in it.
        const QString fallback = tmp + QStringLiteral("/instances-%1").arg(victimId);
        const QString socketName = QStringLiteral("%1-%2").arg(appName).arg(victimId);
        QString listenAt;
        if (squat == "folder") {
            QVERIFY(makeFolder(fallback, attackerId, 0777));
            listenAt = fallback + "/" + socketName;
        } else if (squat == "link") {
            const QString theirs = tmp + "/theirs";
            QVERIFY(makeFolder(theirs, attackerId, 0777));
            QVERIFY(QFile::link(theirs, fallback));
            listenAt = theirs + "/" + socketName;
        } else {
            // Owner and mode of this folder are as they should be, so looking at the folder alone
            // cannot tell that the socket is foreign.
            QVERIFY(makeFolder(fallback, victimId, 0700));
            const QString theirs = tmp + "/theirs";
            QVERIFY(makeFolder(theirs, attackerId, 0700));
            listenAt = theirs + "/" + socketName;
        }

        QProcess attacker;
        // A failing QVERIFY returns from the test at once; the guard ends the listener on that
        // path too.
        const auto stop = qScopeGuard([&attacker] {
            attacker.kill();
            attacker.waitForFinished(5000);
        });
        attacker.start("setpriv", asUser(attackerId, { PEER, "--listen-at", listenAt }));
        QVERIFY(attacker.waitForStarted(5000));
        QByteArray heard;
        // The listener must be up before the start is tried, or hearing nothing would prove
        // nothing. The third row also needs the socket to exist before it is moved.
        QVERIFY(QTest::qWaitFor(
            [&] {
                attacker.waitForReadyRead(100);
                heard += attacker.readAllStandardOutput();
                return heard.contains("listening\n");
            },
            10000));
        if (squat == "socket") {
            // The socket keeps its listener wherever its name goes.
            QVERIFY(QFile::rename(listenAt, fallback + "/" + socketName));
        }

        QProcess victim;
        // Starts empty instead of copying this process's environment, so no XDG_RUNTIME_DIR gets
        // in and the temporary folder is what Qt turns to.
        QProcessEnvironment environment;
        environment.insert("HOME", victimHome);
        environment.insert("XDG_DATA_HOME", victimHome + "/.local/share");
        environment.insert("XDG_CONFIG_HOME", victimHome + "/.config");
        environment.insert("TMPDIR", tmp);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        victim.setProcessEnvironment(environment);
        victim.start("setpriv", asUser(victimId, { PEER, appName, "pelrow://join?ticket=secret" }));
        QVERIFY(victim.waitForFinished(20000));
        const QByteArray output = victim.readAllStandardOutput();
        // The victim found no instance of its own, so it would start as the first one; the
        // peer's send then has nobody to send to.
        QVERIFY2(output == "running=0\n", victim.readAllStandardError().constData());
        QCOMPARE(victim.exitCode(), 1);
        const QString own = victimHome + "/.local/share/" + appName + "/instances";
        // With the shared folder unusable, the instances folder in the user's own data folder must
        // have been made. In the "socket" row the shared folder is the user's own, so that is not
        // required.
        QVERIFY2(QFileInfo(own).isDir() || squat == "socket", victim.readAllStandardError());

        // Closing the input lets the listener end by itself, so its remaining output can be read.
        // Any byte it had received would show as a "got=" line after "listening".
        attacker.closeWriteChannel();
        QVERIFY(attacker.waitForFinished(5000));
        heard += attacker.readAllStandardOutput();
        QCOMPARE(heard, QByteArray("listening\n"));
    }

    void firstInstanceServes()
    {
        QVERIFY(!app()->isRunning());
        QCOMPARE(app()->protocol(), QString("pelrow://"));
        QVERIFY(QFileInfo(app()->serverName()).fileName().startsWith(appName));
        // The first instance has no other instance to send to, so sending reports failure.
        QVERIFY(!app()->sendMessage("to myself", 1000));
        app()->setInputMsg("pelrow://join?sn=12");
        QCOMPARE(app()->getInputMsg(), QString("pelrow://join?sn=12"));
    }

    void laterInstanceHandsOver_data()
    {
        QTest::addColumn<QString>("message");

        QTest::newRow("url") << "pelrow://join?sn=1234&token=a%20b";
        // QProcess starts the peer without a shell, so the quotes and the semicolon must arrive
        // unchanged.
        QTest::newRow("non-latin") << QString::fromUtf8("pelrow://课堂/ü?x=\"'; rm -rf /");
        // The peer still gets a second argument, so it sends a message of length zero instead of
        // none.
        QTest::newRow("empty") << "";
        QTest::newRow("large") << QString(100000, QChar('x'));
    }

    void laterInstanceHandsOver()
    {
        QFETCH(QString, message);

        // Attached before the peer runs, because the message can arrive while runPeer() spins the
        // event loop.
        QSignalSpy received(app(), &QtSingleApplication::messageReceived);
        const PeerResult peer = runPeer({ appName, message });
        QCOMPARE(peer.output, QByteArray("running=1\n"));
        QCOMPARE(peer.exitCode, 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), message);
    }

    void otherApplicationIsNotRunning()
    {
        const PeerResult peer = runPeer({ "someotherapp", "pelrow://x" });
        QCOMPARE(peer.output, QByteArray("running=0\n"));
        QCOMPARE(peer.exitCode, 1);
    }

    void laterInstanceTakesOver_data()
    {
        QTest::addColumn<bool>("killed");

        QTest::newRow("listener quits") << false;
        QTest::newRow("listener killed, its socket left behind") << true;
    }

    // A client restarting itself starts its successor while it still runs; links opened
    // after it has ended must reach the successor.
    void laterInstanceTakesOver()
    {
        QFETCH(bool, killed);

        const QString name = "pelrowrelay";
        // The relay's socket lies beside this process's own and is named after application and
        // user, for example pelrowrelay-1000 for user id 1000.
        const QString serverName = QFileInfo(app()->serverName())
                                       .dir()
                                       .filePath(QString("%1-%2").arg(name).arg(getuid()));
        const QString url = "pelrow://join?sn=77";
        ServingPeer successor;
        {
            // The inner scope ends the first instance: its destructor waits for the process, so
            // the successor is alone afterwards. The successor must have reported running=1 before
            // that.
            ServingPeer first;
            first.start(name);
            QVERIFY(first.waitForLine("running=0"));
            successor.start(name);
            QVERIFY(successor.waitForLine("running=1"));
            if (killed)
                first.kill();
        }
        // The successor needs time to notice the end and start listening; a peer started sooner
        // could report running=0.
        QTRY_VERIFY_WITH_TIMEOUT(answers(serverName), 10000);

        const PeerResult later = runPeer({ name, url });
        QCOMPARE(later.output, QByteArray("running=1\n"));
        QCOMPARE(later.exitCode, 0);
        QVERIFY(successor.waitForLine("message=" + url.toUtf8()));
    }

    void badFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("warning");

        // clang-format off
        //                                bytes                               warning
        QTest::newRow("over-long")     << frame(0xFFFFFFFFu, "pelrow://x") << "single instance: refused an over-long message";
        // Announces 20 bytes but carries 10, and then the connection closes.
        QTest::newRow("cut short")     << frame(20, "pelrow://x")          << "";
        // The size is given because the literal starts with a zero byte and would otherwise be
        // taken as empty.
        QTest::newRow("half a length") << QByteArray("\0\0", 2)            << "";
        // clang-format on
    }

    void badFramesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);

        // Must be set before the bytes are sent; the test also fails if the announced warning does
        // not come.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QSignalSpy received(app(), &QtSingleApplication::messageReceived);
        {
            QLocalSocket bad;
            bad.connectToServer(app()->serverName());
            QVERIFY(bad.waitForConnected(2000));
            bad.write(bytes);
            QVERIFY(bad.waitForBytesWritten(2000));
            QCoreApplication::processEvents();
        }
        // A good message after the bad one still arrives, and arrives alone.
        QLocalSocket good;
        good.connectToServer(app()->serverName());
        QVERIFY(good.waitForConnected(2000));
        good.write(frame(3, "abc"));
        // A bad frame passed on as a message would have come first, so both the count and the
        // first text would show it.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QString("abc"));
        // Waits for the one-byte acknowledgement or a closed connection; bytes already received
        // stay readable after the close.
        QTRY_VERIFY(good.bytesAvailable() > 0 || good.state() != QLocalSocket::ConnectedState);
        QCOMPARE(good.read(1), QByteArray("\1"));
    }
};

int main(int argc, char **argv)
{
    TestEnv::isolate();
    // Set before the application object is constructed, in the same order as the peer does it, so
    // that both arrive at the same server name.
    QCoreApplication::setApplicationName(appName);
    FarloxApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
