/*
 * Runs the real launcher as separate processes to see when a second start hands its URL to the
 * running one and when it starts fully. The program is copied into a temporary install folder with
 * a probe as its Login plug-in, whose printed lines tell the test what happened inside. Each case
 * waits for the first instance to print "ready" before it starts the second. The instances have
 * homes of their own but one runtime folder, so they can find each other while their data folders
 * are checked apart.
 */
#include "testenv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A launcher process whose standard output is collected as it comes.
class Launcher
{
public:
    Launcher(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        // Errors go straight to the test's own error output, which leaves standard output to the
        // probe's lines.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
    }
    ~Launcher()
    {
        // Ends a launcher that still runs when its case is over, also when a failed check left the
        // case early; otherwise it would answer the start of the next case.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess &process() { return m_process; }
    QStringList lines()
    {
        // The bytes are kept and decoded as a whole at each call, so earlier lines stay visible
        // and a UTF-8 character split between two reads comes out right. The last entry may still
        // be an unfinished line.
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class TestPelrowInstances : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_program;

    // The user only picks the home folder below m_root; the test's other variables are passed on.
    QProcessEnvironment environment(const QString &user) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_root.filePath(user);
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        // One user, two homes: both instances meet on the same runtime folder.
        env.insert("XDG_RUNTIME_DIR", m_root.filePath("run"));
        // The copied program no longer lies beside its libraries, so the loader has to be told
        // where they are.
        env.insert("LD_LIBRARY_PATH", VUN_BIN_DIR);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    QString appData(const QString &user) const
    {
        // Has to follow XDG_DATA_HOME as set in environment().
        return m_root.filePath(user) + "/.local/share/pelrow";
    }

    std::unique_ptr<Launcher> startFirst()
    {
        auto first = std::make_unique<Launcher>(m_program, QStringList {}, environment("first"));
        if (!first->process().waitForStarted(5000))
            return nullptr;
        // The probe connects to messageReceived in initialize and prints "ready" later, so from
        // here on a message cannot be missed. A null result means that the launcher did not start
        // or did not get this far within 20 seconds.
        if (!QTest::qWaitFor([&] { return first->lines().contains("ready"); }, 20000))
            return nullptr;
        return first;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString install = m_root.filePath("install");
        QVERIFY(QDir().mkpath(install + "/plugins"));
        m_program = install + "/pelrow";
        QVERIFY(QFile::copy(PELROW, m_program));
        QVERIFY(QFile::setPermissions(m_program, QFile::permissions(PELROW)));
        QVERIFY(QFile::copy(LOGIN_PROBE, install + "/plugins/libloginprobe.so"));
        QVERIFY(QDir().mkpath(m_root.filePath("run")));
        // A runtime folder is expected to be open to its owner alone.
        QFile::setPermissions(m_root.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void secondInstanceHandsOverUrl_data()
    {
        QTest::addColumn<QStringList>("arguments");

        const QString url = "pelrow://class/join?sn=4242&name=%E8%AF%BE";
        // The percent codes must arrive undecoded, since the expected message is this very text.
        QTest::newRow("url") << QStringList { url };
        QTest::newRow("url, restart in lower case") << QStringList { url, "restart" };
    }

    void secondInstanceHandsOverUrl()
    {
        QFETCH(QStringList, arguments);

        std::unique_ptr<Launcher> first = startFirst();
        QVERIFY(first);
        QVERIFY(first->lines().contains("input:"));

        const QString url = arguments.first();
        Launcher second(m_program, arguments, environment("second"));
        QVERIFY(second.process().waitForFinished(15000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY(second.lines().isEmpty()); // no plug-in ran there

        // The message travels through another process and its output pipe, so it may come after
        // the second instance has ended.
        QTRY_VERIFY(first->lines().contains("message:" + url));

        // The hand-over process made its data folders, but opened no log and set up no
        // crash handler.
        QVERIFY(QDir(appData("second") + "/server2/audiofile").exists());
        QDir log(appData("second") + "/log");
        // An empty log folder is allowed; a file in it would mean that a log was opened.
        QVERIFY(!log.exists() || log.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(!QDir(appData("second") + "/dump").exists());
        // Shows that a full start does make this folder, which gives its absence for the second
        // user a meaning.
        QVERIFY(QDir(appData("first") + "/dump").exists());
    }

    // While an instance runs, a start with "Restart" or without a URL starts fully.
    void secondInstanceStartsFully_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("user");

        const QString url = "pelrow://login?auto=1";
        // clang-format off
        //                                     arguments                                    input    user
        QTest::newRow("url, Restart")       << QStringList { url, "Restart" }            << url   << "restarted";
        QTest::newRow("no arguments")       << QStringList {}                            << ""    << "plain";
        QTest::newRow("no prefix, Restart") << QStringList { "login?auto=1", "Restart" } << ""    << "noprefix";
        // clang-format on
    }

    void secondInstanceStartsFully()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(QString, user);

        std::unique_ptr<Launcher> first = startFirst();
        QVERIFY(first);

        Launcher second(m_program, arguments, environment(user));
        QTRY_VERIFY_WITH_TIMEOUT(second.lines().contains("ready"), 20000);
        QCOMPARE(second.lines().first(), "input:" + input);
        QVERIFY(QDir(appData(user) + "/dump").exists());
        // Checked once the second instance is ready, when a hand-over would have taken place; the
        // joined text finds a message with whatever content.
        QVERIFY(!first->lines().join('\n').contains("message:"));
    }
};

VUN_TEST_GUILESS_MAIN(TestPelrowInstances)
#include "tst_pelrowinstances.moc"
