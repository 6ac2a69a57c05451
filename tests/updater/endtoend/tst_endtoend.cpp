#include "nginxserver.h"
#include "platform.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two contents must differ: the patch leads from the first to the second, and the description
// tells them apart by MD5.
const QByteArray oldLibrary = UpdateFixture::library('1', 200000);
const QByteArray newLibrary = UpdateFixture::library('2', 200000);
// One relative path serves the installation, both package folders and the patch entry, so the four
// always name the same file.
const QString app = QStringLiteral("bin/app.dll");
// Handed to the first stage as its last argument, this must reach the client unchanged after both
// stages.
const QString autoLogin = QStringLiteral("pelrow://login?token=e2e");

} // namespace

// A v1 installation with the built updater, a fake client and a fake cast receiver is brought
// to v2 by the updater's two stages, from packages served by nginx.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void updatesTheInstallation_data();
    void updatesTheInstallation();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void makeRelease();

    // Held by pointer so that each data row can replace it; destroying the QTemporaryDir deletes
    // the folder with all that the row wrote.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<NginxServer> m_nginx;
};

void TestEndToEnd::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_nginx.reset(new NginxServer);
}

// The order matters: path() needs m_dir, so the updater is ended first, and the server object goes
// before the folder whose www it serves.
void TestEndToEnd::cleanup()
{
    // A run that went wrong may wait for an answer in its window: end it.
    Platform::killProcessesByImageName(QStringLiteral("VunUpdater"),
                                       path(QStringLiteral("install")));
    m_nginx.reset();
    m_dir.reset();
}

void TestEndToEnd::makeRelease()
{
    // v2: the library changed, the read-me replaced, a plug-in added, obsolete.dll dropped.
    const QString replace = path(QStringLiteral("src/replace"));
    const QString partial = path(QStringLiteral("src/partial"));
    // Files that travel whole are the same in both packages. Only the library differs: complete in
    // replace, a patch in partial.
    for (const QString &folder : { replace, partial }) {
        QVERIFY(UpdateFixture::writeFile(folder + QStringLiteral("/readme.txt"), "v2"));
        QVERIFY(UpdateFixture::writeFile(folder + QStringLiteral("/plugins/new.dll"), "v2 plugin"));
    }
    QVERIFY(UpdateFixture::writeFile(replace + QLatin1Char('/') + app, newLibrary));
    // The patch base stands outside both package folders, so it is not packed with them.
    QVERIFY(UpdateFixture::writeFile(path(QStringLiteral("v1.dll")), oldLibrary));
    QVERIFY(UpdateFixture::makePatch(path(QStringLiteral("v1.dll")),
                                     replace + QLatin1Char('/') + app,
                                     partial + QLatin1Char('/') + app + QStringLiteral(".patch")));

    const QString packages = path(QStringLiteral("www/packages/"));
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(UpdateFixture::pack(replace, packages + QStringLiteral("replace.pak")));
    QVERIFY(UpdateFixture::pack(partial, packages + QStringLiteral("partial.pak"),
                                { QStringLiteral("-mx=9") }));

    // Package URLs name the release host; the updater takes only their paths.
    const QString cdn = QStringLiteral("https://cdn.invalid/packages/");
    UpdateDescription description;
    // Neither setup.exe nor fix.pak is put under www, so the update has to succeed without them.
    // The 0.9 listed here differs from the 1.0 given to the first stage.
    description.setInstaller(UpdateFixture::md5Of("no installer"),
                             cdn + QStringLiteral("setup.exe"));
    description.setFixUpdatePacket(UpdateFixture::md5Of("no self-update"),
                                   cdn + QStringLiteral("fix.pak"), { QStringLiteral("0.9") });
    // These MD5s are taken from the packed files, so packing must come first. The version equals
    // the one given to the first stage. A host under .invalid never resolves, so a download that
    // kept the host of these URLs would fail.
    description.setPartialPacket(QStringLiteral("1.0"),
                                 UpdateFixture::md5(packages + QStringLiteral("partial.pak")),
                                 cdn + QStringLiteral("partial.pak"),
                                 UpdateFixture::md5(packages + QStringLiteral("replace.pak")),
                                 cdn + QStringLiteral("replace.pak"));
    // The first MD5 matches the installed library in the "patch road" row only; the second is that
    // of the v2 library both rows must end with.
    description.addPatch({ app, UpdateFixture::md5Of(oldLibrary), UpdateFixture::md5Of(newLibrary),
                           app + QStringLiteral(".patch") });
    // No package holds obsolete.dll, and unpacking alone would leave the installed copy in place;
    // this entry is what asks for its removal.
    description.setDeletions({ QStringLiteral("obsolete.dll") });
    // The key lang is named in neither list, so it must survive the update.
    description.setSettings({ QStringLiteral("old") },
                            { { QStringLiteral("version"), QStringLiteral("2.0") } });
    QVERIFY(
        UpdateFixture::writeFile(path(QStringLiteral("www/update.json")), description.toJson()));
}

// The package column holds the path that nginx must have served; the test derives from it the
// other path, which must not appear in the log.
void TestEndToEnd::updatesTheInstallation_data()
{
    QTest::addColumn<QByteArray>("installedLibrary");
    QTest::addColumn<QString>("package");
    QTest::newRow("patch road") << oldLibrary << "/packages/partial.pak";
    // A library edited on the machine cannot be patched: the incremental package is taken.
    QTest::newRow("incremental road")
        << QByteArray("edited on the machine") << "/packages/replace.pak";
}

void TestEndToEnd::updatesTheInstallation()
{
    QFETCH(QByteArray, installedLibrary);
    QFETCH(QString, package);

    const QString install = path(QStringLiteral("install"));
    QVERIFY(UpdateFixture::writeFile(install + QLatin1Char('/') + app, installedLibrary));
    QVERIFY(UpdateFixture::writeFile(install + QStringLiteral("/readme.txt"), "v1"));
    QVERIFY(UpdateFixture::writeFile(install + QStringLiteral("/obsolete.dll"), "v1"));
    QVERIFY(UpdateFixture::installFakeProgram(install + QStringLiteral("/pelrow")));
    QVERIFY(UpdateFixture::installFakeProgram(install + QStringLiteral("/castreceiver")));
    // The updater runs from inside the installation, the same folder that cleanup() passes when it
    // ends leftover processes.
    QVERIFY(QFile::copy(QStringLiteral(VUN_BIN_DIR "/VunUpdater"),
                        install + QStringLiteral("/VunUpdater")));
    // The last part equals the "pelrow" argument of the first stage, and its parent is the folder
    // set as XDG_DATA_HOME below.
    const QString data = path(QStringLiteral("data/pelrow"));
    QVERIFY(UpdateFixture::writeFile(data + QStringLiteral("/settings.ini"),
                                     "[General]\nlang=en\nold=1\n"));
    makeRelease();
    QVERIFY2(m_nginx->start(path(QStringLiteral("www"))), qPrintable(m_nginx->errorString()));

    // The first stage, as the client's update check starts it.
    QProcess firstStage;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the run's settings and work folder inside the temporary folder instead of the data
    // folder of the user who runs the test.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    firstStage.setProcessEnvironment(environment);
    firstStage.start(install + QStringLiteral("/VunUpdater"),
                     { QStringLiteral("1.0"),
                       m_nginx->url(QStringLiteral("/update.json")).toString(), install,
                       QStringLiteral("pelrow"), QStringLiteral("tester"), autoLogin });
    QVERIFY(firstStage.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(firstStage.exitStatus(), QProcess::NormalExit);
    QCOMPARE(firstStage.exitCode(), 0);

    // The second stage ends by starting the client and removing its work folder.
    const QString work = data + QStringLiteral("/VunUpdater");
    // The test has no handle on the second stage, so it polls for up to 60 s and goes on as soon
    // as both signs are there. Waiting for both matters because the file checks below need a
    // finished run.
    QTRY_VERIFY_WITH_TIMEOUT(
        UpdateFixture::recordedCalls(install + QStringLiteral("/pelrow")).size() == 1
            && !QFileInfo::exists(work),
        60000);
    QCOMPARE(UpdateFixture::recordedCalls(install + QStringLiteral("/pelrow")),
             QList<QStringList> { { autoLogin } });
    // The receiver's start is not part of the wait above, so it gets a wait of its own.
    QTRY_COMPARE(UpdateFixture::recordedCalls(install + QStringLiteral("/castreceiver")),
                 QList<QStringList> { { QStringLiteral("-i") } });

    // Status 206 is the answer to a range request, so the entry also proves that the package was
    // fetched in ranges. For the first row it reads "GET /packages/partial.pak 206", and
    // contains() wants the whole entry to match.
    const QStringList requests = m_nginx->accessLog();
    QVERIFY(requests.contains(QStringLiteral("GET %1 206").arg(package)));
    const QString other = package.contains(QLatin1String("partial"))
        ? QStringLiteral("/packages/replace.pak")
        : QStringLiteral("/packages/partial.pak");
    // filter() finds the path anywhere in an entry, so a request for the other package fails the
    // test whatever its status.
    QVERIFY(requests.filter(other).isEmpty());
    // Both rows must arrive at the same library, whether it was patched or replaced.
    QCOMPARE(UpdateFixture::md5(install + QLatin1Char('/') + app),
             UpdateFixture::md5Of(newLibrary));
    QCOMPARE(UpdateFixture::readFile(install + QStringLiteral("/readme.txt")), QByteArray("v2"));
    QCOMPARE(UpdateFixture::readFile(install + QStringLiteral("/plugins/new.dll")),
             QByteArray("v2 plugin"));
    QVERIFY(!QFileInfo::exists(install + QStringLiteral("/obsolete.dll")));
    // Walks every level, hidden files included, for patches that were unpacked but not removed and
    // for files renamed aside.
    QDirIterator files(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(!file.endsWith(QLatin1String(".patch"))
                     && !file.contains(QLatin1String(".updater")),
                 qPrintable(file));
    }
    // QSettings reads keys of the [General] section without a prefix, so lang=en from the file
    // written above is found as "lang".
    const QSettings settings(data + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("version")).toString(), QStringLiteral("2.0"));
    QCOMPARE(settings.value(QStringLiteral("lang")).toString(), QStringLiteral("en"));
    QVERIFY(!settings.contains(QStringLiteral("old")));
}

VUN_TEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
