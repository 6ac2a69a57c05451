#include "platform.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Runs mender from an installation folder of its own and reads the URL protocol back from
// the registry store. The test and mender share the store through XDG_CONFIG_HOME.
class TestMender : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesTheProtocolAgainUnchanged();
    void registeredCommandStartsLauncherWithUrl_data();
    void registeredCommandStartsLauncherWithUrl();
    void ignoresArguments_data();
    void ignoresArguments();

private:
    // Copies mender into `folder` (below the temporary folder) and returns its path.
    QString install(const QString &folder);
    void run(const QString &program, const QStringList &arguments = {});
    // Every value under the scheme's key, by sub-key path and value name.
    QMap<QString, QString> protocolValues() const;

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestMender::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root->filePath("config")));
}

QString TestMender::install(const QString &folder)
{
    const QString path = m_root->filePath(folder);
    if (!QDir().mkpath(path))
        return QString();
    const QString program = path + "/mender";
    if (!QFile::copy(VUN_BIN_DIR "/mender", program))
        return QString();
    return program;
}

void TestMender::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QMap<QString, QString> TestMender::protocolValues() const
{
    QMap<QString, QString> values;
    const auto key = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow");
    const QStringList names = key->allKeys();
    for (const QString &name : names)
        values.insert(name, key->value(name).toString());
    return values;
}

void TestMender::writesTheProtocolAgainUnchanged()
{
    const QString program = install("Client");
    QVERIFY(!program.isEmpty());
    // What an earlier installation left: a stale command and a value of another program.
    {
        const auto command
            = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow\\shell\\open\\command");
        command->setValue(".", "\"\\\\old\\\\pelrow\" %1");
        command->setValue("DelegateExecute", "kept");
    }

    run(program);
    const QMap<QString, QString> first = protocolValues();
    run(program);
    QCOMPARE(protocolValues(), first);

    const QString launcher = "\"" + m_root->filePath("Client/pelrow").replace("/", "\\\\") + "\"";
    const QMap<QString, QString> expected {
        { "URL Protocol", "" },
        { ".", "pelrow Protocol" },
        { "shell/open/command/.", launcher + " %1" },
        { "shell/open/command/DelegateExecute", "kept" },
        { "DefaultIcon/.", launcher },
    };
    QCOMPARE(first, expected);
}

void TestMender::registeredCommandStartsLauncherWithUrl_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("url");

    // clang-format off
    //                                      folder                           url
    QTest::newRow("plain folder")        << "Client"                      << "pelrow://join?room=7";
    QTest::newRow("folders with blanks") << "Program Files/Pelrow Client" << "pelrow://a b";
    // clang-format on
}

// The shell replaces %1 by the URL and splits the command at blanks outside quotes: that must
// give the launcher beside mender and the URL as its only argument.
void TestMender::registeredCommandStartsLauncherWithUrl()
{
    QFETCH(QString, folder);
    QFETCH(QString, url);
    const QString program = install(folder);
    QVERIFY(!program.isEmpty());
    run(program);

    QString command = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow\\shell\\open\\command")
                          ->value(".")
                          .toString();
    QVERIFY2(command.endsWith("\" %1"), qPrintable(command));
    command.replace("%1", "\"" + url + "\"");
    const QStringList parts = QProcess::splitCommand(command);
    QCOMPARE(parts.size(), 2);
    QCOMPARE(QString(parts.at(0)).replace("\\\\", "/"), m_root->filePath(folder + "/pelrow"));
    QCOMPARE(parts.at(1), url);

    const QString icon = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow\\DefaultIcon")
                             ->value(".")
                             .toString();
    QCOMPARE(QProcess::splitCommand(icon), QStringList { parts.at(0) });
}

void TestMender::ignoresArguments_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("help") << QStringList { "--help" };
    QTest::newRow("url") << QStringList { "pelrow://join" };
    QTest::newRow("several") << QStringList { "-u", "/tmp/elsewhere", "%1" };
}

void TestMender::ignoresArguments()
{
    QFETCH(QStringList, arguments);
    const QString program = install("Client");
    QVERIFY(!program.isEmpty());
    run(program);
    const QMap<QString, QString> plain = protocolValues();
    QVERIFY(QFile::remove(Platform::registryHiveFile("HKEY_CLASSES_ROOT")));

    run(program, arguments);
    QCOMPARE(protocolValues(), plain);
}

VUN_TEST_GUILESS_MAIN(TestMender)
#include "tst_mender.moc"
