/*
 * Runs whole updates against a throw-away installation and a local HTTP server, then checks the
 * files left on disk, the steps reported, the notice and the programs started. A typical test lays
 * out the old version, writes the new files below m_src, packs them and serves a description whose
 * MD5s decide which package can be used; UpdateRun then drives the updater to its end. Failures
 * come from real obstacles, such as a file where a folder must go, or from the hooks in Utils for
 * renames, links, writes and free space. Those hooks outlive a test function, so they are taken
 * out right after the run, before a check can return.
 */
#include "debugcapture.h"
#include "extractarguments.h"
#include "runlock.h"
#include "testenv.h"
#include "updatecontrol.h"
#include "updatedescription.h"
#include "updatefixture.h"
#include "updaterun.h"
#include "updatesandbox.h"
#include "utils.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Large enough for bsdiff to find matches in.
const QByteArray oldLibrary = UpdateFixture::library('1', 20000);
// Must differ from oldLibrary: the checks tell the two versions of bin/app.dll apart by MD5 alone.
const QByteArray newLibrary = UpdateFixture::library('2', 20000);
// One relative path for three places: below the installation, below a package's source folder and
// in the description's patch entry. The folder in it makes the installs go through a subfolder as
// well.
const QString app = QStringLiteral("bin/app.dll");

} // namespace

// Qt Test runs the private slots in this order and feeds a test row by row from the slot of the
// same name ending in _data. init() and cleanup() run around each row, so a row starts on a new
// sandbox. The _data slots run before init(), when m_sandbox is null, so a table cannot hold
// sandbox paths.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installsAPackage_data();
    void installsAPackage();
    void retriesTheCopy_data();
    void retriesTheCopy();
    void fallsBackWhenAPatchFails();
    void startsAPatchedClient();
    void installsNothingLeftByAnEarlierRun_data();
    void installsNothingLeftByAnEarlierRun();
    void installsNothingFromAMisnamedPackage_data();
    void installsNothingFromAMisnamedPackage();
    void putsTheOldVersionBackOnAFullDisk_data();
    void putsTheOldVersionBackOnAFullDisk();
    void keepsEveryFileWhenRenamesFail_data();
    void keepsEveryFileWhenRenamesFail();
    void failsTheInstallWhenSettingsCannotBeSaved_data();
    void failsTheInstallWhenSettingsCannotBeSaved();
    void namesSettingsThatCouldNotBePutBack();
    void skipsDeletionsOutside_data();
    void skipsDeletionsOutside();
    void keepsWhatTheUpdateHoldsFromDeletion_data();
    void keepsWhatTheUpdateHoldsFromDeletion();
    void refusesAPackageLinkLeavingItsFolder();
    void editsSettings_data();
    void editsSettings();
    void skipsBlankSettingsKeys_data();
    void skipsBlankSettingsKeys();
    void startsTheClient_data();
    void startsTheClient();
    void startsTheClientAfterAGivenUpInstall_data();
    void startsTheClientAfterAGivenUpInstall();
    void startsTheClientWhenTheUserLeaves();
    void startsTheInstaller_data();
    void startsTheInstaller();
    void startsTheNewUpdater_data();
    void startsTheNewUpdater();

private:
    // The v1 installation: bin/app.dll (old), readme.txt, obsolete.dll.
    void installVersion1();
    // Packs root/src/<name> into the work folder as <name>.pak (the package is cached there)
    // or into root/served/<name>.pak; returns the package's MD5.
    QByteArray pack(const QString &name, bool cached = true);
    // root/src/replace: the v2 files whole. root/src/partial: the patch for bin/app.dll (from
    // `patchBase`) and the other v2 files whole.
    void writeVersion2Sources(const QByteArray &patchBase = oldLibrary);
    // The description for 1.0 with both incremental packages (fetched from "/packages/").
    UpdateDescription description(const QByteArray &partialMd5, const QByteArray &replaceMd5,
                                  const QStringList &deletions = { QStringLiteral("obsolete.dll"),
                                                                   QStringLiteral("missing.dll") });
    // The checks in here return from the helper, not from the test that called it: after a failure
    // the test is marked failed but runs on.
    void expectVersion2Installed();
    // The v1 installation with the client program "pelrow", and the incremental package that
    // replaces it too, with a settings edit (deletes "old", adds "new").
    void serveClientUpdate();
    // Every file and folder below `folder` with its content (folders: "<dir>").
    static QMap<QString, QByteArray> snapshot(const QString &folder);

    // Owns the folders and the server of the current row. Null outside init() to cleanup().
    QScopedPointer<UpdateSandbox> m_sandbox;
    // Root of the package sources, with a trailing slash so that a package name can be appended
    // directly. Depends on the sandbox's root, so it is set anew with each sandbox.
    QString m_src;
};

void TestInstall::initTestCase()
{
    // Once for the whole test program; init() empties the captured lines for each row.
    DebugCapture::install();
}

void TestInstall::init()
{
    // Without this, a check for a log line could be met by a line from an earlier row, and the
    // checks that count lines would count too many.
    DebugCapture::clear();
    m_sandbox.reset(new UpdateSandbox);
    // Qt Test does not run the test function for a row whose init() failed, so the tests need not
    // check the sandbox again.
    QVERIFY(m_sandbox->isValid());
    m_src = m_sandbox->root() + QStringLiteral("/src/");
}

void TestInstall::cleanup()
{
    // init() creates the new sandbox before reset() deletes the one it replaces. Emptying the
    // pointer here keeps two sandboxes from existing at the same time.
    m_sandbox.reset();
}

void TestInstall::installVersion1()
{
    QVERIFY(UpdateFixture::writeFile(m_sandbox->installed(app), oldLibrary));
    // The two-byte contents matter: putsTheOldVersionBackOnAFullDisk() adds up the file sizes by
    // hand.
    QVERIFY(UpdateFixture::writeFile(m_sandbox->installed(QStringLiteral("readme.txt")), "v1"));
    QVERIFY(UpdateFixture::writeFile(m_sandbox->installed(QStringLiteral("obsolete.dll")), "v1"));
}

// Builds both package sources in one go, so a test can pack either or both. They differ in one
// file: "replace" holds bin/app.dll whole, "partial" holds bin/app.dll.patch in its place. With
// the default patchBase the patch fits the library that installVersion1() writes; another base
// gives a patch that applies to the wrong file.
void TestInstall::writeVersion2Sources(const QByteArray &patchBase)
{
    // readme.txt replaces an installed file, plugins/new.dll needs a folder that version 1 does
    // not have. Both are whole files in either package.
    for (const QString &name : { QStringLiteral("replace"), QStringLiteral("partial") }) {
        QVERIFY(UpdateFixture::writeFile(m_src + name + QStringLiteral("/readme.txt"), "v2"));
        QVERIFY(UpdateFixture::writeFile(m_src + name + QStringLiteral("/plugins/new.dll"), "v2"));
    }
    QVERIFY(UpdateFixture::writeFile(m_src + QStringLiteral("replace/") + app, newLibrary));
    // The patch's two inputs lie beside the package sources, not in them, so they are not packed.
    const QString base = m_sandbox->root() + QStringLiteral("/base.dll");
    const QString target = m_sandbox->root() + QStringLiteral("/target.dll");
    QVERIFY(UpdateFixture::writeFile(base, patchBase));
    QVERIFY(UpdateFixture::writeFile(target, newLibrary));
    // The name has to be the one description() gives in its patch entry, app plus ".patch".
    QVERIFY(UpdateFixture::makePatch(
        base, target, m_src + QStringLiteral("partial/") + app + QStringLiteral(".patch")));
}

// Returns an empty array when packing fails. That value goes into the description as the package's
// MD5, so the failure shows up in the run rather than here.
QByteArray TestInstall::pack(const QString &name, bool cached)
{
    const QString archive = cached
        ? m_sandbox->work() + name + QStringLiteral(".pak")
        : m_sandbox->root() + QStringLiteral("/served/") + name + QStringLiteral(".pak");
    // The work folder or root/served may not exist yet when the first archive is written.
    QDir().mkpath(QFileInfo(archive).path());
    if (!UpdateFixture::pack(m_src + name, archive))
        return QByteArray();
    // An archive outside the work folder has to be downloaded, so it is put on the server under
    // the path that description() builds for the same name, for example "/packages/replace.pak".
    if (!cached)
        m_sandbox->server().setContent(QStringLiteral("/packages/%1.pak").arg(name),
                                       UpdateFixture::readFile(archive));
    // Taken from the finished archive, so a change to the sources after pack() is in neither the
    // package nor its MD5.
    return UpdateFixture::md5(archive);
}

// Callers pass the real MD5 for the package under test and "f00" for the other. Three characters
// can equal no MD5, neither the 16 raw bytes nor the 32 hex digits, so that package can never be
// accepted.
UpdateDescription TestInstall::description(const QByteArray &partialMd5,
                                           const QByteArray &replaceMd5,
                                           const QStringList &deletions)
{
    // These URLs answer only for what a test has put on the server. A test that needs no download
    // leaves them unserved.
    const QString packages = m_sandbox->server().url(QStringLiteral("/packages/")).toString();
    UpdateDescription description;
    // The installer has an MD5 but is not served, so a run that falls back on it gets as far as
    // "Downloading installer" and fails there. Tests that want a working installer call
    // setInstaller() again.
    description.setInstaller(UpdateFixture::md5Of("no installer"), packages + "setup.exe");
    // The empty list keeps the self-update out of the way; startsTheNewUpdater() passes a list
    // with "1.0" to take that road.
    description.setFixUpdatePacket(UpdateFixture::md5Of("no self-update"), packages + "fix.pak",
                                   {});
    description.setPartialPacket(QStringLiteral("1.0"), partialMd5, packages + "partial.pak",
                                 replaceMd5, packages + "replace.pak");
    // Gives the updater both MD5s of the library: the one the installed file has before the patch
    // and the one the patched output must reach. fallsBackWhenAPatchFails() relies on the second.
    description.addPatch({ app, UpdateFixture::md5Of(oldLibrary), UpdateFixture::md5Of(newLibrary),
                           app + QStringLiteral(".patch") });
    description.setDeletions(deletions);
    return description;
}

// Lays out everything and serves the description, so a test only has to place its settings file
// first and set its hooks afterwards. The incremental package is cached in the work folder; the
// patch package is ruled out by "f00".
void TestInstall::serveClientUpdate()
{
    QVERIFY(UpdateFixture::installFakeProgram(m_sandbox->installed(QStringLiteral("pelrow"))));
    installVersion1();
    writeVersion2Sources();
    // The added "v2" is what tells the new client from the installed one. It has to be written
    // before pack() below, or the package would not hold a client.
    QVERIFY(UpdateFixture::writeFile(m_src + QStringLiteral("replace/pelrow"),
                                     UpdateFixture::fakeProgramBytes() + "v2"));
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    update.setSettings({ QStringLiteral("old") }, { { QStringLiteral("new"), "2" } });
    m_sandbox->serveDescription(update.toJson());
}

// Meant for a run that ended in success: it also expects the work folder to be gone, which an
// install that was given up leaves in place.
void TestInstall::expectVersion2Installed()
{
    QCOMPARE(UpdateFixture::md5(m_sandbox->installed(app)), UpdateFixture::md5Of(newLibrary));
    QCOMPARE(UpdateFixture::readFile(m_sandbox->installed(QStringLiteral("readme.txt"))),
             QByteArray("v2"));
    QCOMPARE(UpdateFixture::readFile(m_sandbox->installed(QStringLiteral("plugins/new.dll"))),
             QByteArray("v2"));
    QVERIFY(!QFileInfo::exists(m_sandbox->installed(QStringLiteral("obsolete.dll"))));
    // The patch files are instructions for the updater, not part of version 2, so none may have
    // been copied into the installation with the whole files of the patch package.
    QDirIterator files(m_sandbox->install(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        QVERIFY2(!files.next().endsWith(QLatin1String(".patch")), qPrintable(files.filePath()));
    QVERIFY(!QFileInfo::exists(m_sandbox->work()));
}

// The map is keyed by relative path, so two snapshots compare equal when the same names hold the
// same bytes, whatever order the file system lists them in. For version 1 it has four entries:
// bin, bin/app.dll, obsolete.dll and readme.txt.
QMap<QString, QByteArray> TestInstall::snapshot(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    // Hidden entries are included so that a temporary file with a leading dot, left behind by the
    // updater, makes the comparison fail. Linked folders are not entered, as the iterator follows
    // no links by default.
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // Folders need a value of their own, or an empty folder left behind or lost could not be
        // told from an empty file.
        tree.insert(
            name, entries.fileInfo().isDir() ? QByteArray("<dir>") : UpdateFixture::readFile(path));
    }
    return tree;
}

void TestInstall::installsAPackage_data()
{
    // The package name doubles as its source folder below m_src and as the name of its archive.
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("success");
    QTest::newRow("patch package") << "partial"
                                   << "Install incremental patch files success";
    QTest::newRow("incremental package") << "replace"
                                         << "Install incremental files success";
}

void TestInstall::installsAPackage()
{
    QFETCH(QString, package);
    QFETCH(QString, success);
    installVersion1();
    writeVersion2Sources();
    const QByteArray md5 = pack(package);
    const bool patch = package == QLatin1String("partial");
    // Only the package of this row gets its true MD5. For "partial" the pair is (md5, "f00"), for
    // "replace" it is ("f00", md5), which forces the road the row is about.
    m_sandbox->serveDescription(description(patch ? md5 : "f00", patch ? "f00" : md5).toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    // The success text differs between the two roads, so this also proves that the updater did not
    // quietly fall back from the patch package to the other one.
    QCOMPARE(run.steps.last(), UpdateRun::Step(27, success));
    expectVersion2Installed();
    // "missing.dll" was listed for deletion too: a missing file is no error.
}

void TestInstall::retriesTheCopy_data()
{
    QTest::addColumn<int>("failures");
    // Two and three lie on either side of the limit: three attempts are made, so the third can
    // still succeed after two failures, and a third failure ends the install.
    QTest::newRow("fails twice") << 2;
    QTest::newRow("fails three times") << 3;
}

// Puts a file in the place of a folder and takes it away when the attempt after the wanted number
// of failures is announced. With 2 failures it goes at the third announcement and that attempt
// succeeds. With 3 it would go at the fourth, which never comes, so the file stays until the end.
void TestInstall::retriesTheCopy()
{
    QFETCH(int, failures);
    installVersion1();
    writeVersion2Sources();
    m_sandbox->serveDescription(description("f00", pack(QStringLiteral("replace"))).toJson());
    // A file where the package has a folder: the copy cannot make the folder.
    const QString blocker = m_sandbox->installed(QStringLiteral("plugins"));
    QVERIFY(UpdateFixture::writeFile(blocker, "in the way"));

    UpdateRun run;
    int attempts = 0;
    // The hook has to act while the step is being reported, before the files of that attempt are
    // copied. Removing the file after the attempt would make the count below one higher.
    run.onStep = [&](int code, const QString &) {
        if (code == UpdateControl::StepInstallReplaceFiles && ++attempts == failures + 1)
            QFile::remove(blocker);
    };
    QVERIFY(run.run());
    const QString installing = QStringLiteral("Installing incremental files");
    if (failures < 3) {
        // One announcement per failure plus the one that succeeds: 2 failures give 3.
        QVERIFY(run.exited);
        QCOMPARE(run.count(26, installing), failures + 1);
        expectVersion2Installed();
    } else {
        QCOMPARE(run.count(26, installing), 3);
        QVERIFY(run.contains(QStringLiteral("Install incremental files error")));
        // The run goes on to the installer as its last resort, which description() leaves
        // unserved.
        QCOMPARE(run.steps.last(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
        // The installer is not served: its notice leads with why the install was given up,
        // and the installation is the old version again.
        QVERIFY2(
            run.noticeText.startsWith(
                QStringLiteral("The update could not replace %1: the file is in use").arg(blocker)),
            qPrintable(run.noticeText));
        QCOMPARE(UpdateFixture::md5(m_sandbox->installed(app)), UpdateFixture::md5Of(oldLibrary));
        QCOMPARE(UpdateFixture::readFile(m_sandbox->installed(QStringLiteral("readme.txt"))),
                 QByteArray("v1"));
        QVERIFY(QFileInfo::exists(m_sandbox->installed(QStringLiteral("obsolete.dll"))));
        // The third file is the blocker "plugins" itself. A sixth entry would be something the
        // given-up install left behind, such as a kept copy or a temporary file.
        QCOMPARE(snapshot(m_sandbox->install()).size(), 5); // bin, bin/app.dll, 3 files
    }
}

void TestInstall::fallsBackWhenAPatchFails()
{
    // The patch was made from another base: its output misses the new MD5.
    installVersion1();
    // The installed library is made with '1', the patch's base with '0'. The new files and the
    // description stay as they are, so only the patch's result is wrong.
    writeVersion2Sources(UpdateFixture::library('0', 20000));
    const QByteArray partialMd5 = pack(QStringLiteral("partial"));
    // Served instead of cached, so the fallback has to fetch it. That makes the download visible
    // in the steps and in the server's requests.
    const QByteArray replaceMd5 = pack(QStringLiteral("replace"), false);
    m_sandbox->serveDescription(description(partialMd5, replaceMd5).toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    QVERIFY(DebugCapture::lines().contains(QStringLiteral("patch error")));
    QVERIFY(run.contains(QStringLiteral("Downloading incremental package")));
    // One request shows that the fallback went to the server, and that it did so once rather than
    // in a loop.
    QCOMPARE(m_sandbox->server().requests("HEAD", QStringLiteral("/packages/replace.pak")).size(),
             1);
    // The text without "patch" shows that the whole files finished the install.
    QCOMPARE(run.steps.last(),
             UpdateRun::Step(27, QStringLiteral("Install incremental files success")));
    expectVersion2Installed();
}

void TestInstall::startsAPatchedClient()
{
    // The patch road patches the client program itself; its entry does not say exec.
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    // The library bytes behind the program give the patch tool enough common content to work with
    // and make the two clients differ.
    const QByteArray oldClient = UpdateFixture::fakeProgramBytes() + oldLibrary;
    const QByteArray newClient = UpdateFixture::fakeProgramBytes() + newLibrary;
    QVERIFY(UpdateFixture::writeFile(client, oldClient));
    // The file was written as plain data, so the right to execute is added here, to the rights it
    // already has. The patched file must carry it over, or the new client could not be started.
    QVERIFY(QFile::setPermissions(client, QFile::permissions(client) | QFileDevice::ExeOwner));
    installVersion1();
    writeVersion2Sources();
    const QString newFile = m_sandbox->root() + QStringLiteral("/pelrow.new");
    QVERIFY(UpdateFixture::writeFile(newFile, newClient));
    // Uses the installed client itself as the base, so it must run after the client was written
    // and before the update replaces it.
    QVERIFY(
        UpdateFixture::makePatch(client, newFile, m_src + QStringLiteral("partial/pelrow.patch")));
    UpdateDescription update = description(pack(QStringLiteral("partial")), "f00");
    // Added beside the library's entry, so a single package patches two files. The name is
    // relative to the installation, without a folder.
    update.addPatch({ QStringLiteral("pelrow"), UpdateFixture::md5Of(oldClient),
                      UpdateFixture::md5Of(newClient), QStringLiteral("pelrow.patch") });
    m_sandbox->serveDescription(update.toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    QCOMPARE(run.steps.last(),
             UpdateRun::Step(27, QStringLiteral("Install incremental patch files success")));
    expectVersion2Installed();
    // Compares against the content built in memory, so a patch that was applied to the wrong base
    // is caught here.
    QCOMPARE(UpdateFixture::md5(client), UpdateFixture::md5Of(newClient));
    // The updater started the new client, and so can the user.
    QTRY_COMPARE(UpdateFixture::recordedCalls(client).size(), 1);
}

void TestInstall::installsNothingLeftByAnEarlierRun_data()
{
    QTest::addColumn<QString>("package");
    QTest::newRow("patch package") << "partial";
    QTest::newRow("incremental package") << "replace";
}

// The work folder is prepared with an unpacked package that is not the one in the archive. The
// updater has to clear it before unpacking: extracting over it would overwrite readme.txt but
// leave stale.dll, which would then be installed with the rest.
void TestInstall::installsNothingLeftByAnEarlierRun()
{
    QFETCH(QString, package);
    installVersion1();
    writeVersion2Sources();
    const QByteArray md5 = pack(package);
    const bool patch = package == QLatin1String("partial");
    m_sandbox->serveDescription(description(patch ? md5 : "f00", patch ? "f00" : md5).toJson());
    // An earlier run was killed after unpacking a package of the same name that held more (or
    // another description's version of it).
    const QString unpacked = m_sandbox->work() + package;
    QVERIFY(UpdateFixture::writeFile(unpacked + QStringLiteral("/stale.dll"), "left over"));
    // Catches an updater that takes the unpacked folder as it finds it: readme.txt would then end
    // up as "v1.5" and fail the check for "v2".
    QVERIFY(UpdateFixture::writeFile(unpacked + QStringLiteral("/readme.txt"), "v1.5"));

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    expectVersion2Installed();
    // expectVersion2Installed() checks the files it knows and would not notice an additional one.
    QVERIFY(!QFileInfo::exists(m_sandbox->installed(QStringLiteral("stale.dll"))));
}

void TestInstall::installsNothingFromAMisnamedPackage_data()
{
    // Both archives are readable and have the MD5 the description gives, so neither the checksum
    // nor the extraction stops them. What is wrong is that no file lies below the expected top
    // folder.
    QTest::addColumn<QString>("topFolder"); // the folder packed as "replace.pak"
    QTest::newRow("another name") << "other";
    QTest::newRow("right name, empty") << "replace";
}

void TestInstall::installsNothingFromAMisnamedPackage()
{
    QFETCH(QString, topFolder);
    const QString settingsPath = m_sandbox->data() + QStringLiteral("/settings.ini");
    // The description below deletes "old" and changes "lang", so an edit made despite the bad
    // package would show in this file.
    QVERIFY(UpdateFixture::writeFile(settingsPath, "[General]\nlang=zh\nold=1\n"));
    installVersion1();
    writeVersion2Sources();
    // For "other" the finished sources are renamed, so the archive is full but its top folder has
    // the wrong name. For "replace" they are thrown away and an empty folder of the right name is
    // packed.
    const QString source = m_src + topFolder;
    if (topFolder == QLatin1String("replace"))
        QVERIFY(QDir(source).removeRecursively() && QDir().mkpath(source));
    else
        QVERIFY(QDir().rename(m_src + QStringLiteral("replace"), source));
    // The archive is called replace.pak in both rows, the cached name the updater looks for,
    // whatever folder is inside. pack() is not used because it names the archive after the folder.
    const QString archive = m_sandbox->work() + QStringLiteral("replace.pak");
    QVERIFY(UpdateFixture::pack(source, archive));
    UpdateDescription update = description("f00", UpdateFixture::md5(archive));
    update.setSettings({ QStringLiteral("old") }, { { QStringLiteral("lang"), "en" } });
    m_sandbox->serveDescription(update.toJson());
    // Taken when the installation is complete and before the run, so the comparison further down
    // covers every file and folder.
    const QMap<QString, QByteArray> before = snapshot(m_sandbox->install());

    UpdateRun run;
    QVERIFY(run.run());
    // Like a package that cannot be unpacked: restarts until the limit, nothing installed,
    // deleted or edited.
    QCOMPARE(run.count(18, QStringLiteral("The downloaded incremental package uncompress error")),
             7);
    QVERIFY(run.noticed);
    QVERIFY(!run.exited);
    QVERIFY(!run.contains(QStringLiteral("Installing incremental files")));
    QCOMPARE(snapshot(m_sandbox->install()), before);
    QCOMPARE(UpdateFixture::readFile(settingsPath), QByteArray("[General]\nlang=zh\nold=1\n"));
}

void TestInstall::putsTheOldVersionBackOnAFullDisk_data()
{
    QTest::addColumn<qint64>("free"); // free bytes the disk reports; -1: as it is; -2: room
                                      // for the new files, one byte short for kept copies
    QTest::addColumn<int>("fullAtWrite"); // the write the disk refuses; 0: none
    QTest::addColumn<bool>("hardLinks"); // false: the file system has none

    // clang-format off
    QTest::newRow("too little free space")             << qint64(1000) << 0 << true;
    QTest::newRow("full at the first file")            << qint64(-1)   << 1 << true;
    QTest::newRow("full at the second file")           << qint64(-1)   << 2 << true;
    QTest::newRow("full at the last file")             << qint64(-1)   << 3 << true;
    QTest::newRow("no room for kept copies, no links") << qint64(-2)   << 0 << false;
    // clang-format on
}

// Gives the install too little room in several ways and expects the old version back each time.
// The hooks stand in for the disk, so the test needs no full file system: the probe reports the
// free bytes, the writer refuses a chosen write and the linker refuses links.
void TestInstall::putsTheOldVersionBackOnAFullDisk()
{
    // The negative values are marks for this test and are resolved below, because the table does
    // not hold the library's size.
    QFETCH(qint64, free);
    QFETCH(int, fullAtWrite);
    QFETCH(bool, hardLinks);
    const QString settingsPath = m_sandbox->data() + QStringLiteral("/settings.ini");
    QVERIFY(UpdateFixture::writeFile(settingsPath, "[General]\nold=1\n"));
    installVersion1();
    writeVersion2Sources();
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    update.setSettings({ QStringLiteral("old") }, {});
    m_sandbox->serveDescription(update.toJson());
    const QMap<QString, QByteArray> before = snapshot(m_sandbox->install());

    // The update writes the new library, readme.txt and plugins/new.dll, and replaces the old
    // library and readme.txt; where no second link can be made the replaced ones are copied.
    if (free == -2)
        free = FolderInstall::spaceMargin + newLibrary.size() + 4 + oldLibrary.size() + 2 - 1;
    // With -1 no probe is set and the real disk is asked. For -2 the sum is the margin, the new
    // library, 4 bytes for the two "v2" files, the old library and 2 bytes for the "v1"
    // readme.txt, less 1. That is enough for the new files but not for copies of the replaced
    // ones.
    if (free >= 0)
        Utils::setFreeSpaceProbe([free](const QString &) { return free; });
    // Fails with the errno a file system without hard links gives, so the replaced files have to
    // be kept as copies and take space.
    if (!hardLinks)
        Utils::setHardLinker([](const QString &, const QString &) {
            errno = EPERM;
            return false;
        });
    // Counts the attempts including the refused one, which the last check of this test depends on.
    int writes = 0;
    if (fullAtWrite > 0) {
        // With fullAtWrite 2 the first call counts to 1 and writes, the second counts to 2 and is
        // refused. Every later call would be refused as well, as on a disk that stays full.
        Utils::setFileWriter([&](QFileDevice &file, const char *data, qint64 size) -> qint64 {
            if (++writes < fullAtWrite)
                return file.write(data, size);
            // The return value only says that the write failed; errno carries the reason, a full
            // disk.
            errno = ENOSPC;
            return -1;
        });
    }
    UpdateRun run;
    // The result is kept instead of checked here: a failing QVERIFY returns from the function at
    // once, and the hooks would stay set for the next tests with references to local variables
    // that are gone.
    const bool ended = run.run();
    Utils::setFreeSpaceProbe({});
    Utils::setFileWriter({});
    Utils::setHardLinker({});
    QVERIFY(ended);

    // Byte for byte the old version, settings and deletions untouched; the notice names the
    // disk, and no installer is fetched for the same full disk.
    QCOMPARE(snapshot(m_sandbox->install()), before);
    QCOMPARE(UpdateFixture::readFile(settingsPath), QByteArray("[General]\nold=1\n"));
    QVERIFY(run.noticed);
    QVERIFY(run.noticeShown);
    QVERIFY2(
        run.noticeText.startsWith(QStringLiteral("There is not enough free space on the disk of %1")
                                      .arg(QDir::toNativeSeparators(m_sandbox->install()))),
        qPrintable(run.noticeText));
    // Unlike a file in use, a full disk is not tried again: one attempt, where retriesTheCopy()
    // sees three.
    QCOMPARE(run.count(26, QStringLiteral("Installing incremental files")), 1);
    QVERIFY(run.contains(QStringLiteral("Install incremental files error")));
    QVERIFY(!run.contains(QStringLiteral("Downloading installer")));
    // No write was attempted after the refused one. With 1 it is the first file that stops the
    // install, with 3 the last.
    if (fullAtWrite > 0)
        QCOMPARE(writes, fullAtWrite);
}

void TestInstall::keepsEveryFileWhenRenamesFail_data()
{
    QTest::addColumn<int>("failFrom"); // the first of the install's renames that fails
    QTest::addColumn<int>("reason"); // errno of the failed renames
    QTest::addColumn<bool>("hardLinks"); // false: the file system has none
    QTest::addColumn<int>("kept"); // files left with the update's version, theirs kept aside

    // The install renames bin/app.dll, plugins/new.dll, readme.txt, obsolete.dll (deleted)
    // and the client, in this order; a given-up install renames back what it replaced.
    // clang-format off
    QTest::newRow("from the first")              << 1 << EIO   << true  << 0;
    // Rename 1 has put the new bin/app.dll in place, rename 2 fails and so does the rename that
    // would put the old library back. One file is left in its new version.
    QTest::newRow("from the second")             << 2 << EIO   << true  << 1;
    // By now plugins/new.dll is in place as well, but it replaced nothing and has no old version
    // to keep, so the count stays at 1.
    QTest::newRow("from the third, busy")        << 3 << EBUSY << true  << 1;
    // readme.txt is the third rename and the second file with an old version, which makes 2.
    QTest::newRow("from the deletion")           << 4 << EIO   << true  << 2;
    // The deletion of obsolete.dll has gone through by this point. It adds nothing to the count,
    // but the test still demands that the file is there again.
    QTest::newRow("from the client")             << 5 << EIO   << true  << 2;
    QTest::newRow("from the second, no links")   << 2 << EIO   << false << 1;
    QTest::newRow("from the client, no links")   << 5 << EBUSY << false << 2;
    QTest::newRow("none fails, no links")        << 0 << 0     << false << 0;
    // clang-format on
}

// Lets the first renames through and fails the rest, including those that should undo the install.
// The old versions then cannot all go back to their places, and the test checks that nothing is
// lost and that the user is told where the old files are.
void TestInstall::keepsEveryFileWhenRenamesFail()
{
    QFETCH(int, failFrom);
    QFETCH(int, reason);
    QFETCH(bool, hardLinks);
    QFETCH(int, kept);
    const QString settingsPath = m_sandbox->data() + QStringLiteral("/settings.ini");
    QVERIFY(UpdateFixture::writeFile(settingsPath, "[General]\nold=1\n"));
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    serveClientUpdate();
    // Holds the old client as well, which the check on a given-up install compares against.
    const QMap<QString, QByteArray> before = snapshot(m_sandbox->install());

    int renames = 0;
    if (failFrom > 0) {
        // Counts over the whole run and never recovers: from failFrom on each call fails. Letting
        // later calls through would allow the put-back to succeed, and no file would stay in its
        // new version.
        Utils::setFileRenamer([&](const QString &from, const QString &to, Utils::RenameMode mode) {
            if (++renames < failFrom)
                return Utils::systemRename(from, to, mode);
            errno = reason;
            return false;
        });
    }
    if (!hardLinks)
        Utils::setHardLinker([](const QString &, const QString &) {
            errno = EPERM;
            return false;
        });
    UpdateRun run;
    const bool ended = run.run();
    // Both hooks go before the first check; the renamer refers to the counter and the row's values
    // in this function.
    Utils::setFileRenamer({});
    Utils::setHardLinker({});
    QVERIFY(ended);

    const QMap<QString, QByteArray> after = snapshot(m_sandbox->install());
    // The row in which nothing fails shows that missing hard links alone do not stop an update.
    if (failFrom == 0) {
        QVERIFY(run.exited);
        expectVersion2Installed();
        QCOMPARE(UpdateFixture::readFile(client), UpdateFixture::fakeProgramBytes() + "v2");
        return;
    }
    // No installed file is missing, each holds its old or its new version, and the client is
    // the old one, which offers the update again.
    QVERIFY(run.noticed);
    QVERIFY(!run.exited);
    // The client is the last file to be renamed, so it is still the old one however far the
    // install got.
    QCOMPARE(after.value(QStringLiteral("pelrow")), before.value(QStringLiteral("pelrow")));
    QCOMPARE(UpdateFixture::readFile(settingsPath), QByteArray("[General]\nold=1\n"));
    // Walks over what was installed before the run. plugins/new.dll is not in that list, so it may
    // be left behind or not.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
        // What the package holds for this path. For obsolete.dll there is nothing in the package,
        // so its old content is what has to be found.
        const QByteArray delivered = UpdateFixture::readFile(m_src + "replace/" + it.key());
        QVERIFY2(after.value(it.key()) == it.value() || after.value(it.key()) == delivered,
                 qPrintable(it.key()));
    }
    // A file that kept the update's version has its own kept whole beside it, and the
    // notice names both.
    int keptAside = 0;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        // A kept file is named after its target plus ".updater" and more. In a name that starts
        // with "bin/app.dll.updater" the mark is at 11, and the first 11 characters are
        // "bin/app.dll".
        const int marker = it.key().indexOf(QStringLiteral(".updater"));
        if (marker < 0)
            continue;
        const QString target = it.key().left(marker);
        ++keptAside;
        QCOMPARE(it.value(), before.value(target));
        // If the target had its old content again, the file beside it would be a leftover, not a
        // kept version.
        QVERIFY2(after.value(target) != before.value(target), qPrintable(target));
        QVERIFY2(run.noticeText.contains(
                     QStringLiteral("%1 could not be put back: its installed version is kept as %2")
                         .arg(QDir::toNativeSeparators(m_sandbox->installed(target)),
                              QDir::toNativeSeparators(m_sandbox->installed(it.key())))),
                 qPrintable(run.noticeText));
    }
    QCOMPARE(keptAside, kept);
    // One log line for each file that could not be put back, so the log and the disk agree.
    QCOMPARE(DebugCapture::lines().filter(QStringLiteral("put back failed:")).size(), kept);
    // The notice never says the installed version was kept beside a file that was not put
    // back.
    QCOMPARE(run.noticeText.contains(QStringLiteral("The installed version was kept.")), kept == 0);
}

void TestInstall::failsTheInstallWhenSettingsCannotBeSaved_data()
{
    QTest::addColumn<bool>("fullDisk"); // a full file system; false: the writer refuses
    QTest::newRow("writes refused") << false;
    QTest::newRow("full file system") << true;
}

// Lets the files of the installation be written and the settings not. This shows that the settings
// count as part of the install: when they cannot be saved, files already replaced have to go back.
void TestInstall::failsTheInstallWhenSettingsCannotBeSaved()
{
    QFETCH(bool, fullDisk);
    QString settingsPath = m_sandbox->data() + QStringLiteral("/settings.ini");
    // The client's data folder on a small file system of its own, filled up.
    const QString small = m_sandbox->root() + QStringLiteral("/small");
    // Unmounts on every way out, also when a check fails and returns early, and before cleanup()
    // deletes the sandbox with the mount point in it. MNT_DETACH takes the mount away even if a
    // file on it is still open.
    struct Unmount
    {
        QString path;
        ~Unmount()
        {
            if (!path.isEmpty())
                ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
        }
    } unmount;
    // The refusing writer covers the same case without root, so skipping this row still leaves the
    // behaviour tested.
    if (fullDisk) {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root; not root here");
        QVERIFY(QDir().mkpath(small));
        QVERIFY2(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k")
                     == 0,
                 ::strerror(errno));
        // Set only after the mount succeeded; with an empty path the destructor does nothing.
        unmount.path = small;
        // Sends the updater to the small file system for its settings, while the installation
        // stays in the sandbox.
        ExtractArguments::instance()->dataDir = small;
        settingsPath = small + QStringLiteral("/settings.ini");
    }
    // Written before the disk is filled, as there would be no room for it afterwards.
    QVERIFY(UpdateFixture::writeFile(settingsPath, "[General]\nold=1\n"));
    if (fullDisk) {
        QFile filler(small + QStringLiteral("/filler"));
        // Unbuffered, so that write() reports what the file system took. With a buffer the calls
        // would go on succeeding after the disk is full. The file system holds 64 KiB, at most 16
        // blocks of 4096 bytes, so the loop ends soon with a short or failed write.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
    }
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    serveClientUpdate();
    const QMap<QString, QByteArray> before = snapshot(m_sandbox->install());

    // The data folder's disk is full: the settings file cannot be written, the files of the
    // installation can.
    int refused = fullDisk ? 1 : 0;
    if (!fullDisk) {
        // Refuses by file name, so the settings fail whenever they are written and however many
        // files are written before them.
        Utils::setFileWriter([&](QFileDevice &file, const char *data, qint64 size) -> qint64 {
            if (!file.fileName().endsWith(QLatin1String("settings.ini")))
                return file.write(data, size);
            ++refused;
            errno = ENOSPC;
            return -1;
        });
    }
    UpdateRun run;
    const bool ended = run.run();
    Utils::setFileWriter({});
    QVERIFY(ended);

    // No success: every file is put back, nothing is deleted, the settings are as they were,
    // and the notice and the run log say why.
    QVERIFY(refused > 0);
    QVERIFY(!run.exited);
    QVERIFY(run.noticed);
    QVERIFY(!run.contains(QStringLiteral("Install incremental files success")));
    QMap<QString, QByteArray> after = snapshot(m_sandbox->install());
    // The started client writes its record into the installation, so it would count as a
    // difference. It does so in its own time; if the file is not there yet, remove() does nothing.
    after.remove(QStringLiteral("pelrow.calls")); // the old client started again
    QCOMPARE(after, before);
    QCOMPARE(UpdateFixture::readFile(settingsPath), QByteArray("[General]\nold=1\n"));
    QVERIFY2(
        run.noticeText.startsWith(QStringLiteral("The client's settings %1 could not be saved.")
                                      .arg(QDir::toNativeSeparators(settingsPath))),
        qPrintable(run.noticeText));
    QVERIFY(!DebugCapture::lines().filter(QStringLiteral("settings write failed:")).isEmpty());
    // Only a finished update clears the work folder. Here the downloaded package is still there.
    QVERIFY(QFileInfo::exists(m_sandbox->work()));
}

void TestInstall::namesSettingsThatCouldNotBePutBack()
{
    const QString settingsPath = m_sandbox->data() + QStringLiteral("/settings.ini");
    QVERIFY(UpdateFixture::writeFile(settingsPath, "[General]\nold=1\n"));
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    serveClientUpdate();

    // The settings are edited, then the client program cannot be renamed in; by then the
    // data folder's disk refuses the write that would put the settings back.
    bool clientRefused = false;
    // Refuses by destination instead of by count, so the test does not depend on how many renames
    // come before the client.
    Utils::setFileRenamer([&](const QString &from, const QString &to, Utils::RenameMode mode) {
        if (to != client)
            return Utils::systemRename(from, to, mode);
        clientRefused = true;
        errno = EIO;
        return false;
    });
    // The first write of settings.ini, the update's own edit, goes through. The second, which
    // would restore the old content, fails as on a full disk.
    Utils::setFileWriter([&](QFileDevice &file, const char *data, qint64 size) -> qint64 {
        if (!clientRefused || !file.fileName().endsWith(QLatin1String("settings.ini")))
            return file.write(data, size);
        errno = ENOSPC;
        return -1;
    });
    UpdateRun run;
    const bool ended = run.run();
    Utils::setFileRenamer({});
    Utils::setFileWriter({});
    QVERIFY(ended);

    QVERIFY(clientRefused);
    QVERIFY(run.noticed);
    // Shows that the case was really reached: the file still has the update's edit, in which "old"
    // is deleted.
    QVERIFY(!UpdateFixture::readFile(settingsPath).contains("old=1"));
    QVERIFY2(!run.noticeText.contains(QStringLiteral("The installed version was kept.")),
             qPrintable(run.noticeText));
    QVERIFY2(
        run.noticeText.contains(
            QStringLiteral("%1 could not be put back").arg(QDir::toNativeSeparators(settingsPath))),
        qPrintable(run.noticeText));
}

void TestInstall::skipsDeletionsOutside_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("climbing") << "../outside/victim.txt";
    // Starts with a folder that exists inside: from bin one step up to the installation, a second
    // one out of it. Looking at the first part of the path is not enough.
    QTest::newRow("climbing inside") << "bin/../../outside/victim.txt";
    // Written the Windows way. On Linux a backslash is an ordinary character in a name, so the
    // updater must treat it as a separator to see the climb.
    QTest::newRow("backslashes") << "..\\outside\\victim.txt";
    // A mark for the test, which puts the victim's full path here. The path depends on the
    // sandbox, which does not exist while this table is filled.
    QTest::newRow("absolute") << "ABSOLUTE";
    // The text of this path stays inside; it is the link in the installation that leads out.
    QTest::newRow("through a link") << "link/victim.txt";
    // Joined to the installation's path, an empty entry would name the installation folder itself.
    QTest::newRow("empty") << "";
}

void TestInstall::skipsDeletionsOutside()
{
    QFETCH(QString, entry);
    const QString outside = m_sandbox->root() + QStringLiteral("/outside");
    const QString victim = outside + QStringLiteral("/victim.txt");
    if (entry == QLatin1String("ABSOLUTE"))
        entry = victim;
    QVERIFY(UpdateFixture::writeFile(victim, "keep me"));
    // Points at the folder with the victim, for the row that goes through a link. It is there in
    // the other rows too and must survive them.
    QVERIFY(QFile::link(outside, m_sandbox->installed(QStringLiteral("link"))));
    installVersion1();
    writeVersion2Sources();
    m_sandbox->serveDescription(description("f00", pack(QStringLiteral("replace")),
                                            { QStringLiteral("obsolete.dll"), entry })
                                    .toJson());

    UpdateRun run;
    QVERIFY(run.run());
    // The refused entry is skipped and logged; the valid one beside it is carried out and the
    // update completes.
    QVERIFY(run.exited);
    expectVersion2Installed();
    // The log shows the entry quoted, with each backslash doubled, so "..\outside" has to be
    // looked for as "..\\outside".
    QVERIFY(DebugCapture::lines().contains(
        QStringLiteral("deletion outside the installation refused \"%1\"")
            .arg(QString(entry).replace("\\", "\\\\"))));
    QVERIFY(QFileInfo::exists(victim));
    // Refusing the entry must not remove the link either, which is itself a file of the
    // installation.
    QVERIFY(QFileInfo(m_sandbox->installed(QStringLiteral("link"))).isSymLink());
}

void TestInstall::keepsWhatTheUpdateHoldsFromDeletion_data()
{
    QTest::addColumn<QString>("entry"); // listed for deletion beside "obsolete.dll"
    QTest::addColumn<QString>("kept"); // the installed file that must stay, with its content

    // clang-format off
    QTest::newRow("a file the package holds")  << "readme.txt"          << "readme.txt";
    // Names the same file as "plugins/new.dll" with a leading "./" and a doubled slash, so the two
    // have to be compared as cleaned paths, not as text.
    QTest::newRow("the same, spelt otherwise") << "./plugins//new.dll"  << "plugins/new.dll";
    QTest::newRow("a replaced library")        << "bin/app.dll"         << "bin/app.dll";
    // Not in the package of this test, yet it must stay: without it the updater would have no
    // client to start.
    QTest::newRow("the client program")        << "pelrow"              << "pelrow";
    // clang-format on
}

void TestInstall::keepsWhatTheUpdateHoldsFromDeletion()
{
    QFETCH(QString, entry);
    QFETCH(QString, kept);
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    QVERIFY(UpdateFixture::installFakeProgram(client));
    installVersion1();
    writeVersion2Sources();
    m_sandbox->serveDescription(description("f00", pack(QStringLiteral("replace")),
                                            { QStringLiteral("obsolete.dll"), entry })
                                    .toJson());
    // The client is not in the package, so its own installed bytes are what must remain. For the
    // other rows the package's version is expected.
    const QString keptSource
        = kept == QLatin1String("pelrow") ? client : m_src + QStringLiteral("replace/") + kept;
    // Read before the run, so that for the client it is the content from before the update.
    const QByteArray keptContent = UpdateFixture::readFile(keptSource);

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    expectVersion2Installed(); // "obsolete.dll" beside it is deleted
    QCOMPARE(UpdateFixture::readFile(m_sandbox->installed(kept)), keptContent);
    // The client is still there and can be started. It is a process of its own and may record its
    // call after the run has ended, hence the waiting compare.
    QTRY_COMPARE(UpdateFixture::recordedCalls(client).size(), 1);
}

void TestInstall::refusesAPackageLinkLeavingItsFolder()
{
    installVersion1();
    writeVersion2Sources();
    // Inside the work folder, where 7-Zip extracts, but outside the package's own folder.
    QVERIFY(QFile::link(QStringLiteral("../backup"), m_src + QStringLiteral("replace/evil")));
    m_sandbox->serveDescription(description("f00", pack(QStringLiteral("replace"))).toJson());

    UpdateRun run;
    QVERIFY(run.run());
    // Treated like a package that cannot be unpacked, so not even the harmless files beside the
    // link are installed.
    QVERIFY(run.contains(QStringLiteral("The downloaded incremental package uncompress error")));
    QVERIFY(!run.exited);
    // Asks for the link itself. exists() follows links and would say false for one that points
    // nowhere, even if it had been installed.
    QVERIFY(!QFileInfo(m_sandbox->installed(QStringLiteral("evil"))).isSymLink());
    QCOMPARE(UpdateFixture::md5(m_sandbox->installed(app)), UpdateFixture::md5Of(oldLibrary));
}

void TestInstall::editsSettings_data()
{
    QTest::addColumn<bool>("settingsFile");
    QTest::newRow("settings.ini present") << true;
    // A client that was never started has no settings. The update must succeed all the same and
    // must not create the file.
    QTest::newRow("settings.ini missing") << false;
}

void TestInstall::editsSettings()
{
    QFETCH(bool, settingsFile);
    const QString path = m_sandbox->data() + QStringLiteral("/settings.ini");
    if (settingsFile) {
        // Keys below [General] are read by QSettings without a group, so "lang" here is the key
        // "lang". Those below [Section] are "Section/a" and "Section/b".
        QVERIFY(UpdateFixture::writeFile(path,
                                         "[General]\nlang=zh\nold=1\nkeep=yes\n"
                                         "[Section]\na=1\nb=2\n"));
    }
    installVersion1();
    writeVersion2Sources();
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    // The blank entry must not wipe the file.
    update.setSettings({ QStringLiteral("old"), QStringLiteral("Section"), QString() },
                       { { QStringLiteral("lang"), QStringLiteral("en") },
                         { QStringLiteral("Group/key"), QStringLiteral("value") } });
    m_sandbox->serveDescription(update.toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    // Present stays present and missing stays missing; the rest of the test applies to the first
    // case only.
    QCOMPARE(QFileInfo::exists(path), settingsFile);
    if (!settingsFile)
        return;
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("lang")).toString(), QStringLiteral("en"));
    // Neither deleted nor added by the update, so it would be lost if the blank entry were taken
    // for the whole file.
    QCOMPARE(settings.value(QStringLiteral("keep")).toString(), QStringLiteral("yes"));
    QCOMPARE(settings.value(QStringLiteral("Group/key")).toString(), QStringLiteral("value"));
    QVERIFY(!settings.contains(QStringLiteral("old")));
    // The entry "Section" names a group, not a key, and takes both keys below it along.
    QVERIFY(!settings.contains(QStringLiteral("Section/a")));
    QVERIFY(!settings.contains(QStringLiteral("Section/b")));
}

void TestInstall::skipsBlankSettingsKeys_data()
{
    // A JSON value and not a string, because the table also holds a number and an object. The
    // default, null, stands for no deletion.
    QTest::addColumn<QJsonValue>("deletion");
    QTest::addColumn<QString>("addition"); // set to "x"; empty: none
    QTest::addColumn<QStringList>("keys"); // the keys of settings.ini afterwards

    // In the order sort() gives, capitals before small letters, since the keys found are sorted
    // before they are compared.
    const QStringList all { "Section/a", "Section/b", "keep", "lang" };
    // clang-format off
    QTest::newRow("delete /")            << QJsonValue("/")         << ""          << all;
    QTest::newRow("delete //")           << QJsonValue("//")        << ""          << all;
    QTest::newRow("delete blank")        << QJsonValue(" ")         << ""          << all;
    QTest::newRow("delete a number")     << QJsonValue(5)           << ""          << all;
    QTest::newRow("delete an object")    << QJsonValue(QJsonObject()) << ""        << all;
    // The ordinary keys in between make sure that the check for blank ones does not skip too much.
    QTest::newRow("delete a key")        << QJsonValue("keep")      << ""          << QStringList { "Section/a", "Section/b", "lang" };
    QTest::newRow("delete in a section") << QJsonValue("Section/a") << ""          << QStringList { "Section/b", "keep", "lang" };
    QTest::newRow("add /")               << QJsonValue()            << "/"         << all;
    QTest::newRow("add //")              << QJsonValue()            << "//"        << all;
    QTest::newRow("add blank")           << QJsonValue()            << " "         << all;
    QTest::newRow("add a key")           << QJsonValue()            << "new"       << QStringList { "Section/a", "Section/b", "keep", "lang", "new" };
    QTest::newRow("add in a section")    << QJsonValue()            << "Group/key" << QStringList { "Group/key", "Section/a", "Section/b", "keep", "lang" };
    // clang-format on
}

void TestInstall::skipsBlankSettingsKeys()
{
    QFETCH(QJsonValue, deletion);
    QFETCH(QString, addition);
    QFETCH(QStringList, keys);
    const QString path = m_sandbox->data() + QStringLiteral("/settings.ini");
    QVERIFY(UpdateFixture::writeFile(path, "[General]\nlang=zh\nkeep=yes\n[Section]\na=1\nb=2\n"));
    installVersion1();
    writeVersion2Sources();
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    // Built as raw JSON because setSettings() takes its deletions as strings and could not carry
    // the wrong types of this table.
    QJsonArray deletions;
    if (!deletion.isNull())
        deletions.append(deletion);
    QJsonObject additions;
    if (!addition.isEmpty())
        additions.insert(addition, QStringLiteral("x"));
    update.setSettingsJson(deletions, additions);
    m_sandbox->serveDescription(update.toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    QSettings settings(path, QSettings::IniFormat);
    QStringList found = settings.allKeys();
    // allKeys() promises no order that the table could rely on.
    found.sort();
    QCOMPARE(found, keys);
    // No junk line without a key.
    for (const QByteArray &line : UpdateFixture::readFile(path).split('\n'))
        QVERIFY2(!line.trimmed().startsWith('=') && !line.startsWith("%20"), line.constData());
    // True for the rows whose one entry had to be ignored. "add /" leaves 4 keys, none of them
    // "/", so it was skipped. "delete a key" leaves 3 and "add a key" 5, so those were carried out
    // and expect no log line.
    const bool skipped = keys.size() == 4 && (addition.isEmpty() || !keys.contains(addition));
    if (skipped && !deletion.isNull())
        QVERIFY(DebugCapture::lines().filter(QStringLiteral("settings deletion skipped:")).size()
                == 1);
    if (skipped && !addition.isEmpty())
        QVERIFY(DebugCapture::lines().filter(QStringLiteral("settings addition skipped:")).size()
                == 1);
}

void TestInstall::startsTheClient_data()
{
    QTest::addColumn<QString>("autoLoginUrl");
    QTest::addColumn<bool>("client");
    QTest::addColumn<bool>("receiver");

    // clang-format off
    QTest::newRow("no auto-login")        << ""                            << true  << true;
    // The space checks that the address reaches the client as one argument and is not split in
    // two.
    QTest::newRow("auto-login")           << "pelrow://login?token=a b"    << true  << true;
    QTest::newRow("cast receiver absent") << ""                            << true  << false;
    // Has an address as well, to show that it makes no difference when there is no client to hand
    // it to.
    QTest::newRow("client absent")        << "pelrow://login"              << false << true;
    // clang-format on
}

// The update itself is the same in each row; what varies is which programs are installed beside it
// and what they are to be given.
void TestInstall::startsTheClient()
{
    QFETCH(QString, autoLoginUrl);
    QFETCH(bool, client);
    QFETCH(bool, receiver);
    ExtractArguments::instance()->autoLoginUrl = autoLoginUrl;
    const QString clientProgram = m_sandbox->installed(QStringLiteral("pelrow"));
    const QString receiverProgram = m_sandbox->installed(QStringLiteral("castreceiver"));
    if (client)
        QVERIFY(UpdateFixture::installFakeProgram(clientProgram));
    if (receiver)
        QVERIFY(UpdateFixture::installFakeProgram(receiverProgram));
    installVersion1();
    writeVersion2Sources();
    m_sandbox->serveDescription(description("f00", pack(QStringLiteral("replace"))).toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QVERIFY(run.exited);
    // Holds in the row without a client too: cleaning up does not depend on the start.
    QVERIFY(!QFileInfo::exists(m_sandbox->work()));
    if (!client) {
        // Nothing shown; the cast receiver is not even tried.
        QVERIFY(!run.noticed);
        for (const QString &line : qAsConst(DebugCapture::lines()))
            QVERIFY(!line.startsWith(QLatin1String("start castreceiver")));
        return;
    }
    // Without an address the client gets no argument at all, not an empty one.
    const QStringList expected
        = autoLoginUrl.isEmpty() ? QStringList() : QStringList { autoLoginUrl };
    // The outer list has one entry, so a second start of the client would fail the comparison as
    // well.
    QTRY_COMPARE(UpdateFixture::recordedCalls(clientProgram), QList<QStringList> { expected });
    if (receiver) {
        QTRY_COMPARE(UpdateFixture::recordedCalls(receiverProgram),
                     QList<QStringList> { { QStringLiteral("-i") } });
        QVERIFY(DebugCapture::lines().contains(QStringLiteral("start castreceiver  true")));
    } else {
        // A receiver that cannot be started is logged and nothing more; the update has succeeded
        // by then.
        QVERIFY(DebugCapture::lines().contains(QStringLiteral("start castreceiver  false")));
    }
}

void TestInstall::startsTheClientAfterAGivenUpInstall_data()
{
    QTest::addColumn<QString>("cause"); // why the install is given up
    QTest::addColumn<QString>("installer"); // what "/packages/setup.exe" serves; empty: 404
    QTest::addColumn<bool>("clientStarted"); // by the updater, after the install was put back

    // clang-format off
    QTest::newRow("in use, no installer")     << "in use"    << ""        << true;
    // This installer is downloaded with the right MD5 and fails only when it is started, later
    // than in the row before, where the download already fails.
    QTest::newRow("in use, installer broken") << "in use"    << "broken"  << true;
    QTest::newRow("disk full")                << "disk full" << ""        << true;
    // The one row in which the updater hands over instead of ending the run itself.
    QTest::newRow("in use, installer starts") << "in use"    << "program" << false;
    // clang-format on
}

// The updater stops the client for the install, so when the install comes to nothing it has to
// start it again, unless the installer has taken over. The rows give up the install for different
// causes and at different points.
void TestInstall::startsTheClientAfterAGivenUpInstall()
{
    QFETCH(QString, cause);
    QFETCH(QString, installer);
    QFETCH(bool, clientStarted);
    ExtractArguments::instance()->autoLoginUrl = QStringLiteral("pelrow://login");
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    QVERIFY(UpdateFixture::installFakeProgram(client));
    installVersion1();
    writeVersion2Sources();
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    if (!installer.isEmpty()) {
        const QByteArray bytes = installer == QLatin1String("program")
            ? UpdateFixture::fakeProgramBytes()
            : QByteArray("not a program");
        m_sandbox->server().setContent(QStringLiteral("/packages/setup.exe"), bytes);
        // Replaces the unserved installer from description(). The MD5 is that of the bytes on the
        // server, so even the broken installer passes the check.
        update.setInstaller(
            UpdateFixture::md5Of(bytes),
            m_sandbox->server().url(QStringLiteral("/packages/setup.exe")).toString());
    }
    m_sandbox->serveDescription(update.toJson());
    // A file called "plugins" blocks the folder the package needs; otherwise the probe reports
    // 1000 bytes free and the install stops for lack of space.
    if (cause == QLatin1String("in use"))
        QVERIFY(UpdateFixture::writeFile(m_sandbox->installed(QStringLiteral("plugins")), "x"));
    else
        Utils::setFreeSpaceProbe([](const QString &) { return qint64(1000); });

    UpdateRun run;
    const bool ended = run.run();
    Utils::setFreeSpaceProbe({});
    QVERIFY(ended);
    QVERIFY(run.contains(QStringLiteral("Install incremental files error")));
    QCOMPARE(UpdateFixture::md5(m_sandbox->installed(app)), UpdateFixture::md5Of(oldLibrary));
    if (!clientStarted) {
        // The installer took the run over: it, not the updater, starts the client.
        QVERIFY(run.exited);
        // The installer is run from a copy in the installation, and this record beside the copy
        // proves that it ran.
        QTRY_COMPARE(UpdateFixture::recordedCalls(
                         m_sandbox->installed(QStringLiteral("installer/setup.exe")))
                         .size(),
                     1);
        QVERIFY(UpdateFixture::recordedCalls(client).isEmpty());
        return;
    }
    // The run ends with its notice, and the old client the install stopped runs again.
    QVERIFY(run.noticed);
    QVERIFY(!run.exited);
    // The old client gets the auto-login address too, as it would after a successful update.
    QTRY_COMPARE(UpdateFixture::recordedCalls(client),
                 QList<QStringList> { { QStringLiteral("pelrow://login") } });
    QVERIFY(DebugCapture::lines().contains(
        QStringLiteral("run ends without an update, the client starts again")));
}

void TestInstall::startsTheClientWhenTheUserLeaves()
{
    const QString client = m_sandbox->installed(QStringLiteral("pelrow"));
    QVERIFY(UpdateFixture::installFakeProgram(client));
    installVersion1();
    writeVersion2Sources();
    UpdateDescription update = description("f00", pack(QStringLiteral("replace")));
    // The installer the given-up install falls back on never comes: its size is answered,
    // its bytes are not.
    HttpTestServer::Resource silent;
    silent.content = "installer";
    // No byte of the content is sent, so the download neither ends nor fails, and the run waits
    // until the test ends it.
    silent.stallAfter = 0;
    m_sandbox->server().setResource(QStringLiteral("/packages/setup.exe"), silent);
    update.setInstaller(UpdateFixture::md5Of(silent.content),
                        m_sandbox->server().url(QStringLiteral("/packages/setup.exe")).toString());
    m_sandbox->serveDescription(update.toJson());
    // Makes the install fail, which leads the run to the stalled installer.
    QVERIFY(UpdateFixture::writeFile(m_sandbox->installed(QStringLiteral("plugins")), "x"));

    {
        UpdateRun run;
        QVERIFY(!run.run(0)); // started; it goes on in this thread's event loop
        // The request marks the point to leave at: the install has been given up and the installer
        // is being waited for. Ending the run earlier could catch it before the client matters.
        QTRY_VERIFY(!m_sandbox->server().requests("GET", "/packages/setup.exe").isEmpty());
        QVERIFY(run.contains(QStringLiteral("Install incremental files error")));
        // While the installer may still come, the client has to stay closed, or it would hold the
        // files the installer replaces.
        QVERIFY(UpdateFixture::recordedCalls(client).isEmpty());
        // The user leaves the update here: the window ends the run's object.
    }
    // The inner block has destroyed the run by now, so it is the end of the object that starts the
    // client. Nothing had been recorded while it existed.
    QTRY_COMPARE(UpdateFixture::recordedCalls(client).size(), 1);
    QCOMPARE(UpdateFixture::md5(m_sandbox->installed(app)), UpdateFixture::md5Of(oldLibrary));
}

void TestInstall::startsTheInstaller_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("program"); // the installer is a program that starts

    // clang-format off
    QTest::newRow("zh")                << "zh"    << "chinesesimp" << true;
    QTest::newRow("zh-tw")             << "zh-tw" << "chinesetrad" << true;
    // A language without a word of its own gets the same one as no language: english.
    QTest::newRow("ja")                << "ja"    << "english"     << true;
    QTest::newRow("no language")       << ""      << "english"     << true;
    QTest::newRow("does not start")    << "en"    << "english"     << false;
    // clang-format on
}

// The installer is cached in the work folder and neither package can be accepted, so the run goes
// straight to starting it.
void TestInstall::startsTheInstaller()
{
    QFETCH(QString, lang);
    QFETCH(QString, word);
    QFETCH(bool, program);
    ExtractArguments::instance()->lang = lang;
    const QByteArray installer
        = program ? UpdateFixture::fakeProgramBytes() : QByteArray("not a program");
    QVERIFY(UpdateFixture::writeFile(m_sandbox->work() + QStringLiteral("setup.exe"), installer));
    UpdateDescription update = description("f00", "f00");
    // The host cannot be resolved, as "invalid" is a reserved domain. The row would fail if the
    // updater downloaded the installer instead of taking the cached one.
    update.setInstaller(UpdateFixture::md5Of(installer),
                        QStringLiteral("http://cdn.invalid/setup.exe"));
    m_sandbox->serveDescription(update.toJson());

    UpdateRun run;
    QVERIFY(run.run());
    QCOMPARE(run.chosenStep(), UpdateRun::Step(10, QStringLiteral("Analyzing installer")));
    // The installer is started from its copy in the installation; the work folder stays.
    const QString copy = m_sandbox->installed(QStringLiteral("installer/setup.exe"));
    QCOMPARE(UpdateFixture::md5(copy), UpdateFixture::md5Of(installer));
    QVERIFY(QFileInfo::exists(m_sandbox->work()));
    if (!program) {
        QVERIFY(run.noticed);
        // The run reports its end with a notice, but nothing is put before the user.
        QCOMPARE(run.noticeShown, false);
        QVERIFY(DebugCapture::lines().contains(QStringLiteral("call installer error")));
        return;
    }
    QVERIFY(run.exited);
    // The full list in its order; only the language word changes with the row, and the folder is
    // the sandbox's installation.
    const QStringList arguments { QStringLiteral("/SILENT"),
                                  QStringLiteral("/DIR=") + m_sandbox->install(),
                                  QStringLiteral("/LANG=") + word };
    QTRY_COMPARE(UpdateFixture::recordedCalls(copy), QList<QStringList> { arguments });
}

void TestInstall::startsTheNewUpdater_data()
{
    QTest::addColumn<bool>("updaterInPackage");
    QTest::addColumn<bool>("taken"); // another run takes the installation once this one lets go

    // clang-format off
    QTest::newRow("new updater starts")                    << true  << false;
    QTest::newRow("new updater missing")                   << false << false;
    QTest::newRow("new updater missing, installation taken") << false << true;
    // clang-format on
}

// The update replaces the updater first: the package is unpacked in the work folder and the
// program in it is started to go on with the job. The rows take away that program, or let another
// run hold the installation's lock when this one would need it back.
void TestInstall::startsTheNewUpdater()
{
    QFETCH(bool, updaterInPackage);
    QFETCH(bool, taken);
    const QString updater = m_src + QStringLiteral("fix/VunUpdater");
    // Without the updater the package still holds another file, so it unpacks normally and the run
    // fails at the start of the program, not earlier.
    QVERIFY(UpdateFixture::writeFile(updaterInPackage ? updater : m_src + "fix/other", "x"));
    if (updaterInPackage)
        QVERIFY(UpdateFixture::installFakeProgram(updater));
    UpdateDescription update = description("f00", "f00");
    // The list with "1.0" is what sends this run down the self-update road; description() leaves
    // it empty. The package is cached, so its address is not used.
    update.setFixUpdatePacket(pack(QStringLiteral("fix")),
                              QStringLiteral("http://cdn.invalid/fix.pak"),
                              { QStringLiteral("1.0") });
    m_sandbox->serveDescription(update.toJson());
    // The lock of the run that took the installation.
    const QByteArray lockName
        = QFile::encodeName(m_sandbox->install() + QLatin1Char('/') + RunLock::fileName);
    // A flock() belongs to the opened file, not to the process. This descriptor therefore keeps
    // out the updater in the same process just as another run would.
    const int held
        = taken ? ::open(lockName.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    QVERIFY(!taken || (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0));

    UpdateRun run;
    // Kept until the lock is closed: a failing check here would return with the descriptor open
    // and the lock held.
    const bool ended = run.run();
    if (held >= 0)
        ::close(held);
    QVERIFY(ended);
    // Set for the handover in all three rows, also when the new updater then cannot be started.
    QCOMPARE(ExtractArguments::instance()->option, QStringLiteral("-fix"));
    if (taken) {
        // This run ends without touching the installation further: the other one has it.
        QVERIFY(run.exited);
        QVERIFY(!run.contains(QStringLiteral("Downloading installer")));
        // Not a single request for the installer: falling back on it would change files that now
        // belong to the other run.
        QVERIFY(m_sandbox->server().requests("HEAD", "/packages/setup.exe").isEmpty());
        return;
    }
    if (!updaterInPackage) {
        QVERIFY(run.contains(QStringLiteral("Call new updater error")));
        // With the installation still free, a missing new updater leads to the installer like
        // other failures.
        QCOMPARE(run.steps.last(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
        return;
    }
    QVERIFY(run.exited);
    const QString started = m_sandbox->work() + QStringLiteral("fix/VunUpdater");
    QTRY_COMPARE(UpdateFixture::recordedCalls(started).size(), 1);
    const QStringList arguments = UpdateFixture::recordedCalls(started).first();
    QCOMPARE(arguments.size(), 1);
    // The new updater receives the whole state of this run as one JSON argument, already with the
    // changed option.
    QCOMPARE(arguments.first(), ExtractArguments::instance()->toJson());
    QVERIFY(arguments.first().contains(QLatin1String("\"option\":\"-fix\"")));
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so its moc output has to
// be included here, below the class.
VUN_TEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
