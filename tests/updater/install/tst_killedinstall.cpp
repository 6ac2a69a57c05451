#include "nginxserver.h"
#include "secondstage.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

const int fileCount = 1500;
const QString library = QStringLiteral("bin/lib.dll");
const QString client = QStringLiteral("pelrow");
// Sorts after the client program's name, as the translations and the updater itself do.
const QString translation = QStringLiteral("translations/zh.qm");
// Listed for deletion by the update.
const QString obsolete = QStringLiteral("obsolete.dll");
const QByteArray settingsV1 = "[General]\nold=1\n";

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

// The content of each file of version '1' or '2': 1500 small files, a 12 MiB library, a
// translation and a 16 MiB client program (the fake program with a tail that it never reads);
// version 1 also has the file that version 2 deletes.
QMap<QString, QByteArray> version(char number)
{
    QMap<QString, QByteArray> files;
    for (int i = 0; i < fileCount; ++i)
        files.insert(smallFile(i), QByteArray("v") + number + ' ' + QByteArray::number(i));
    files.insert(library, pattern(12 * 1024 * 1024, number));
    files.insert(translation, QByteArray("translation v") + number);
    files.insert(client, UpdateFixture::fakeProgramBytes() + pattern(16 * 1024 * 1024, number));
    if (number == '1')
        files.insert(obsolete, "obsolete v1");
    return files;
}

} // namespace

// The built updater's second stage is stopped at one rename of the install and killed there
// with SIGKILL: afterwards every file of the installation is whole (the old or the new
// version), and either the client program is the old one (which offers the update again) or
// the installation is complete, deletions and settings edits included. The client program
// starts, and one more run completes the update. Also where no hard link can be made.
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
    // Starts the second stage over the installation; `stopAt` ("before:", "after:" or "from:"
    // and a full path) stops it at that rename; `hardLinks` false: none can be made.
    void startSecondStage(QProcess &process, const QString &stopAt = QString(),
                          bool hardLinks = true);
    QString settingsPath() const { return path(QStringLiteral("data/pelrow/settings.ini")); }
    // The installation is version 2 throughout: files, deletion and settings edits.
    void expectComplete() const;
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
    QVERIFY(UpdateFixture::writeTree(source, m_v2, client));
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
    description.setDeletions({ obsolete });
    description.setSettings({ QStringLiteral("old") }, { { QStringLiteral("edited"), "2" } });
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
    QVERIFY(UpdateFixture::writeTree(path(QStringLiteral("install")), m_v1, client));
    QVERIFY(UpdateFixture::writeFile(settingsPath(), settingsV1));
    // Fetched by an earlier run: found in the work folder by its MD5.
    QVERIFY(UpdateFixture::writeFile(path(QStringLiteral("data/pelrow/VunUpdater/replace.pak")),
                                     m_package));
}

void TestKilledInstall::cleanup()
{
    m_dir.reset();
}

void TestKilledInstall::startSecondStage(QProcess &process, const QString &stopAt, bool hardLinks)
{
    QProcessEnvironment environment;
    if (!stopAt.isEmpty() || !hardLinks) {
        environment.insert(QStringLiteral("LD_PRELOAD"),
                           QStringLiteral(VUN_STOP_AT_RENAME_LIBRARY));
        environment.insert(QStringLiteral("VUN_STOP_AT"), stopAt);
        environment.insert(QStringLiteral("VUN_NO_HARD_LINKS"),
                           hardLinks ? QStringLiteral("0") : QStringLiteral("1"));
    }
    SecondStage::start(process, m_nginx->url(QStringLiteral("/update.json")),
                       path(QStringLiteral("install")), path(QStringLiteral("data")), environment);
}

void TestKilledInstall::expectComplete() const
{
    const QMap<QString, QByteArray> files = installedFiles();
    QStringList differing;
    for (const QString &name : files.keys() + m_v2.keys()) {
        if (files.value(name) != m_v2.value(name) || !files.contains(name) || !m_v2.contains(name))
            differing << name;
    }
    differing.removeDuplicates();
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char(' '))));
    QSettings settings(settingsPath(), QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("old")));
    QCOMPARE(settings.value(QStringLiteral("edited")).toString(), QStringLiteral("2"));
}

QMap<QString, QByteArray> TestKilledInstall::installedFiles() const
{
    QMap<QString, QByteArray> files;
    const QString root = path(QStringLiteral("install"));
    QDirIterator entries(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        // The copy's leftovers, and the run lock a killed run leaves: no file of the
        // installation.
        if (file.contains(QLatin1String(".updater")) || file.endsWith(QLatin1String(".lock")))
            continue;
        files.insert(QDir(root).relativeFilePath(file), UpdateFixture::readFile(file));
    }
    return files;
}

void TestKilledInstall::survivesAKill_data()
{
    QTest::addColumn<QString>("when"); // "before", "after" or "from" (the old name) the rename
    QTest::addColumn<QString>("file"); // of this file (of the installation, or "settings.ini")
    QTest::addColumn<bool>("hardLinks"); // false: the file system has none

    // clang-format off
    QTest::newRow("first file")                << "before" << library      << true;
    QTest::newRow("middle")                    << "before" << smallFile(fileCount / 2) << true;
    QTest::newRow("sorting after the client")  << "before" << translation  << true;
    QTest::newRow("the deletion")              << "from"   << obsolete     << true;
    QTest::newRow("the settings")              << "before" << "settings.ini" << true;
    QTest::newRow("the client program")        << "before" << client       << true;
    QTest::newRow("after the client program")  << "after"  << client       << true;
    QTest::newRow("first file, no links")      << "before" << library      << false;
    QTest::newRow("the client, no links")      << "before" << client       << false;
    QTest::newRow("after the client, no links") << "after" << client       << false;
    // clang-format on
}

void TestKilledInstall::survivesAKill()
{
    QFETCH(QString, when);
    QFETCH(QString, file);
    QFETCH(bool, hardLinks);
    const QString install = path(QStringLiteral("install"));
    const QString target = file == QLatin1String("settings.ini")
        ? settingsPath()
        : install + QLatin1Char('/') + file;

    QProcess killed;
    startSecondStage(killed, when + QLatin1Char(':') + target, hardLinks);
    QVERIFY(killed.waitForStarted());
    QVERIFY2(QTest::qWaitFor(
                 [&]() {
                     return UpdateFixture::processState(killed.processId()) == 'T'
                         || killed.state() == QProcess::NotRunning;
                 },
                 120000),
             "the copy did not reach the point");
    QCOMPARE(UpdateFixture::processState(killed.processId()), 'T');
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);

    // Every file is there, whole, in its old or its new form (the deleted one may be gone).
    const QMap<QString, QByteArray> files = installedFiles();
    for (auto it = m_v1.constBegin(); it != m_v1.constEnd(); ++it)
        QVERIFY2(files.contains(it.key()) || it.key() == obsolete, qPrintable(it.key()));
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        QVERIFY2(it.value() == m_v1.value(it.key()) || it.value() == m_v2.value(it.key()),
                 qPrintable(it.key()));
    }
    // Before the client's rename the client is the old one, which offers the update again;
    // after it nothing is left to do.
    if (when == QLatin1String("after")) {
        expectComplete();
    } else {
        QVERIFY(files.value(client) == m_v1.value(client));
        if (file != QLatin1String("settings.ini"))
            QVERIFY(files.value(file) == m_v1.value(file));
    }

    // The user can start the client.
    QProcess started;
    started.start(install + QLatin1Char('/') + client, QStringList());
    QVERIFY(started.waitForFinished(10000));
    QCOMPARE(started.exitStatus(), QProcess::NormalExit);
    QCOMPARE(started.exitCode(), 0);
    QFile::remove(install + QLatin1Char('/') + client + QStringLiteral(".calls"));

    // One more run is not kept out by the lock the killed one left, and completes the update.
    QProcess again;
    startSecondStage(again, QString(), hardLinks);
    QVERIFY(again.waitForFinished(120000));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
    QTRY_COMPARE(UpdateFixture::recordedCalls(install + QLatin1Char('/') + client).size(), 1);
    QFile::remove(install + QLatin1Char('/') + client + QStringLiteral(".calls"));
    expectComplete();
    QDirIterator leftovers(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (leftovers.hasNext()) {
        const QString left = leftovers.next();
        QVERIFY2(!left.contains(QLatin1String(".updater"))
                     && !left.endsWith(QLatin1String(".lock")),
                 qPrintable(left));
    }
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/pelrow/VunUpdater"))));
}

VUN_TEST_GUILESS_MAIN(TestKilledInstall)
#include "tst_killedinstall.moc"
