#include "nginxserver.h"
#include "secondstage.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

const int fileCount = 1500;
const QString library = QStringLiteral("bin/lib.dll");
const QString client = QStringLiteral("pelrow");

QString smallFile(int index)
{
    return QStringLiteral("files/f%1.txt").arg(index, 4, 10, QLatin1Char('0'));
}

QByteArray pattern(int size, char version)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + version) % 251);
    return bytes;
}

// The content of each file of version '1' or '2': 1500 small files, a 12 MiB library and a
// 16 MiB client program (the fake program with a tail that it never reads).
QMap<QString, QByteArray> version(char number)
{
    QMap<QString, QByteArray> files;
    for (int i = 0; i < fileCount; ++i)
        files.insert(smallFile(i), QByteArray("v") + number + ' ' + QByteArray::number(i));
    files.insert(library, pattern(12 * 1024 * 1024, number));
    files.insert(client, UpdateFixture::fakeProgramBytes() + pattern(16 * 1024 * 1024, number));
    return files;
}

bool writeTree(const QString &root, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (!UpdateFixture::writeFile(root + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    return QFile::setPermissions(root + QLatin1Char('/') + client,
                                 QFile::permissions(root + QLatin1Char('/') + client)
                                     | QFileDevice::ExeOwner);
}

char processState(qint64 pid)
{
    const QByteArray stat = UpdateFixture::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const int end = stat.lastIndexOf(')');
    return end < 0 || end + 2 >= stat.size() ? '?' : stat.at(end + 2);
}

} // namespace

// The built updater's second stage is stopped right before the rename that puts one file of
// the package in place and killed there with SIGKILL: afterwards every file of the
// installation is whole (the old or the new version), the client program starts, and one
// more run completes the update.
class TestKilledInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void survivesAKill_data();
    void survivesAKill();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Starts the second stage over the installation; `stopAt` (a full path) stops it there.
    void startSecondStage(QProcess &process, const QString &stopAt = QString());
    // Every file below the installation with its content, leftovers of the copy aside.
    QMap<QString, QByteArray> installedFiles() const;

    QTemporaryDir m_shared;
    QScopedPointer<NginxServer> m_nginx;
    QByteArray m_package;
    QMap<QString, QByteArray> m_v1;
    QMap<QString, QByteArray> m_v2;
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestKilledInstall::initTestCase()
{
    QVERIFY(m_shared.isValid());
    m_v1 = version('1');
    m_v2 = version('2');
    const QString source = m_shared.filePath(QStringLiteral("replace"));
    QVERIFY(writeTree(source, m_v2));
    const QString archive = m_shared.filePath(QStringLiteral("www/packages/replace.pak"));
    QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
    QVERIFY(UpdateFixture::pack(source, archive, { QStringLiteral("-mx=1") }));
    m_package = UpdateFixture::readFile(archive);

    UpdateDescription description;
    const QString packages = QStringLiteral("http://cdn.invalid/packages/");
    description.setInstaller(UpdateFixture::md5Of("no installer"), packages + "setup.exe");
    description.setFixUpdatePacket(UpdateFixture::md5Of("no self-update"), packages + "fix.pak",
                                   {});
    description.setPartialPacket(QStringLiteral("1.0"), UpdateFixture::md5Of("no patch"),
                                 packages + "partial.pak", UpdateFixture::md5Of(m_package),
                                 packages + "replace.pak");
    QVERIFY(UpdateFixture::writeFile(m_shared.filePath(QStringLiteral("www/update.json")),
                                     description.toJson()));
    m_nginx.reset(new NginxServer);
    QVERIFY2(m_nginx->start(m_shared.filePath(QStringLiteral("www"))),
             qPrintable(m_nginx->errorString()));
}

void TestKilledInstall::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(writeTree(path(QStringLiteral("install")), m_v1));
    // Fetched by an earlier run: found in the work folder by its MD5.
    QVERIFY(UpdateFixture::writeFile(path(QStringLiteral("data/pelrow/VunUpdater/replace.pak")),
                                     m_package));
}

void TestKilledInstall::cleanup()
{
    m_dir.reset();
}

void TestKilledInstall::startSecondStage(QProcess &process, const QString &stopAt)
{
    QProcessEnvironment environment;
    if (!stopAt.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"),
                           QStringLiteral(VUN_STOP_AT_RENAME_LIBRARY));
        environment.insert(QStringLiteral("VUN_STOP_AT_RENAME"), stopAt);
    }
    SecondStage::start(process, m_nginx->url(QStringLiteral("/update.json")),
                       path(QStringLiteral("install")), path(QStringLiteral("data")), environment);
}

QMap<QString, QByteArray> TestKilledInstall::installedFiles() const
{
    QMap<QString, QByteArray> files;
    const QString root = path(QStringLiteral("install"));
    QDirIterator entries(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        if (file.contains(QLatin1String(".updater")))
            continue;
        files.insert(QDir(root).relativeFilePath(file), UpdateFixture::readFile(file));
    }
    return files;
}

void TestKilledInstall::survivesAKill_data()
{
    QTest::addColumn<QString>("point"); // the file whose replacement the kill comes before
    QTest::newRow("first file") << library;
    QTest::newRow("middle") << smallFile(fileCount / 2);
    QTest::newRow("the client program") << client;
}

void TestKilledInstall::survivesAKill()
{
    QFETCH(QString, point);
    const QString install = path(QStringLiteral("install"));

    QProcess killed;
    startSecondStage(killed, install + QLatin1Char('/') + point);
    QVERIFY(killed.waitForStarted());
    QVERIFY2(QTest::qWaitFor(
                 [&]() {
                     return processState(killed.processId()) == 'T'
                         || killed.state() == QProcess::NotRunning;
                 },
                 120000),
             "the copy did not reach the point");
    QCOMPARE(processState(killed.processId()), 'T');
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);

    // Every file is there, whole, in its old or its new form; the one at the point is still
    // old, and everything copied before it is new.
    const QMap<QString, QByteArray> files = installedFiles();
    QCOMPARE(files.keys(), m_v1.keys());
    int renewed = 0;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const bool old = it.value() == m_v1.value(it.key());
        QVERIFY2(old || it.value() == m_v2.value(it.key()), qPrintable(it.key()));
        renewed += old ? 0 : 1;
    }
    QVERIFY(files.value(point) == m_v1.value(point));
    QCOMPARE(renewed, point == library ? 0 : point == client ? fileCount + 1 : fileCount / 2 + 1);

    // The user can start the client.
    QProcess started;
    started.start(install + QLatin1Char('/') + client, QStringList());
    QVERIFY(started.waitForFinished(10000));
    QCOMPARE(started.exitStatus(), QProcess::NormalExit);
    QCOMPARE(started.exitCode(), 0);
    QFile::remove(install + QLatin1Char('/') + client + QStringLiteral(".calls"));

    // One more run takes the lock the killed one left and completes the update.
    QProcess again;
    startSecondStage(again);
    QVERIFY(again.waitForFinished(120000));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
    QTRY_COMPARE(UpdateFixture::recordedCalls(install + QLatin1Char('/') + client).size(), 1);
    QFile::remove(install + QLatin1Char('/') + client + QStringLiteral(".calls"));
    QVERIFY(installedFiles() == m_v2);
    QDirIterator leftovers(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (leftovers.hasNext())
        QVERIFY2(!leftovers.next().contains(QLatin1String(".updater")),
                 qPrintable(leftovers.filePath()));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/pelrow/VunUpdater"))));
}

VUN_TEST_GUILESS_MAIN(TestKilledInstall)
#include "tst_killedinstall.moc"
