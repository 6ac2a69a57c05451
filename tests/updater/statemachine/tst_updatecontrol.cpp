/*
 * Runs whole updates through UpdateRun against a local server and a sandboxed installation, then
 * checks the step chosen, the requests made and the notice at the end. init() builds a new
 * UpdateSandbox for each row and keeps shortcuts to its server and folders. A test first prepares
 * the description, the files on disk and the fields of ExtractArguments, because run() reads them;
 * only afterwards does it look at the recorded steps. Just one test serves the content of a
 * package, since elsewhere the choice already shows in the step and the HEAD request.
 */
#include "extractarguments.h"
#include "testenv.h"
#include "updatecontrol.h"
#include "updatedescription.h"
#include "updatefixture.h"
#include "updaterconfiguration.h"
#include "updaterun.h"
#include "updatesandbox.h"

#include <QDir>
#include <QtTest>

namespace {

// Package URLs name another host: only their paths count, the files come from the
// description's own server.
const QString cdn = QStringLiteral("http://cdn.invalid/packages/");

// The description identifies packages and files by MD5, so these texts only have to differ from
// each other. None is a real archive, which reusesAPackageFetchedBeforeARestart() relies on.
const QByteArray fixPackage = "self-update package";
const QByteArray installer = "installer";
const QByteArray replacePackage = "incremental package";
const QByteArray partialPackage = "incremental patch package";
// The two states in which a file to patch is accepted; other content counts as foreign and rules
// out the patch package.
const QByteArray oldFile = "old library";
const QByteArray newFile = "new library";

} // namespace

class TestUpdateControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosesThePackage_data();
    void choosesThePackage();
    void restartsAtMostSixTimes();
    void reusesAPackageFetchedBeforeARestart();
    void refusesAnInvalidPackageUrl();
    void followsDescriptionRedirects_data();
    void followsDescriptionRedirects();
    void limitsTheDescriptionSize_data();
    void limitsTheDescriptionSize();

private:
    // Installer, self-update package (for the versions listed) and, with `partial`, the two
    // incremental packages of version 1.0 patching `patchPath`.
    UpdateDescription description(const QStringList &usedVersions, bool partial,
                                  const QString &patchPath = QStringLiteral("bin/app.dll")) const;
    void serveDescription(const UpdateDescription &description);

    QScopedPointer<UpdateSandbox> m_sandbox;
    // Borrowed from m_sandbox: it dangles after cleanup() until the next init() sets it again.
    HttpTestServer *m_server = nullptr;
    QString m_install;
    // File names are appended directly, so this path has to end with a slash; m_install is joined
    // with one.
    QString m_work;
};

void TestUpdateControl::init()
{
    m_sandbox.reset(new UpdateSandbox);
    QVERIFY(m_sandbox->isValid());
    m_server = &m_sandbox->server();
    m_install = m_sandbox->install();
    m_work = m_sandbox->work();
}

void TestUpdateControl::cleanup()
{
    // Runs after failed rows too, so files left in the work folder, such as a cached package,
    // never influence the choice in the next row.
    m_sandbox.reset();
}

UpdateDescription TestUpdateControl::description(const QStringList &usedVersions, bool partial,
                                                 const QString &patchPath) const
{
    UpdateDescription description;
    description.setInstaller(UpdateFixture::md5Of(installer), cdn + QStringLiteral("setup.exe"));
    // Set even when the version list is empty: a description without this block does not count as
    // read and would send the run into restarts.
    description.setFixUpdatePacket(UpdateFixture::md5Of(fixPackage),
                                   cdn + QStringLiteral("fix.pak"), usedVersions);
    if (partial) {
        // Offered for version 1.0 only. The first pair is the small package with patches, the
        // second the one with replacement files, used when a local file cannot be patched.
        description.setPartialPacket(QStringLiteral("1.0"), UpdateFixture::md5Of(partialPackage),
                                     cdn + QStringLiteral("partial.pak"),
                                     UpdateFixture::md5Of(replacePackage),
                                     cdn + QStringLiteral("replace.pak"));
        // Holds the MD5 before and after patching, so a run can tell an old file, an already
        // patched one and a foreign one apart.
        description.addPatch({ patchPath, UpdateFixture::md5Of(oldFile),
                               UpdateFixture::md5Of(newFile),
                               patchPath + QStringLiteral(".patch") });
    }
    return description;
}

void TestUpdateControl::serveDescription(const UpdateDescription &description)
{
    m_sandbox->serveDescription(description.toJson());
}

void TestUpdateControl::choosesThePackage_data()
{
    QTest::addColumn<QStringList>("usedVersions");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("partial");
    // Content of a file already in the work folder; null means no such file.
    QTest::addColumn<QByteArray>("cached");
    QTest::addColumn<QString>("patchPath");
    QTest::addColumn<QByteArray>("installed"); // content of the file to patch; null: missing
    QTest::addColumn<bool>("backupBlocked");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Both lists contain 0.9, so the rows differ in 1.0 against 1.0.0: only the exact version
    // string offers the self-update.
    const QStringList listed { QStringLiteral("0.9"), QStringLiteral("1.0") };
    const QStringList unlisted { QStringLiteral("1.0.0"), QStringLiteral("0.9") };
    const QString app = QStringLiteral("bin/app.dll");
    // clang-format off
    QTest::newRow("self-update listed")            << listed   << "-call" << true  << QByteArray()   << app << oldFile               << false << 3  << "Downloading new updater";
    // Steps come in pairs, an odd code for the download and the next even one for the analysis.
    // With the package already on disk the run goes to 4 instead of 3; likewise 5 and 6, 7 and 8,
    // 9 and 10.
    QTest::newRow("self-update listed, cached")    << listed   << "-call" << true  << fixPackage     << app << oldFile               << false << 4  << "Analyzing new updater";
    // The version is listed, yet a -fix run passes over the self-update and goes on to the
    // installer.
    QTest::newRow("self-update listed, -fix run")  << listed   << "-fix"  << false << QByteArray()   << app << oldFile               << false << 9  << "Downloading installer";
    QTest::newRow("version not listed exactly")    << unlisted << "-call" << false << QByteArray()   << app << oldFile               << false << 9  << "Downloading installer";
    // A complete installer on disk wins over an incremental download: the same files without it
    // lead to step 5.
    QTest::newRow("installer cached")              << unlisted << "-call" << true  << installer      << app << oldFile               << false << 10 << "Analyzing installer";
    QTest::newRow("incremental package cached")    << unlisted << "-call" << true  << replacePackage << app << oldFile               << false << 8  << "Analyzing incremental package";
    QTest::newRow("patch package cached")          << unlisted << "-call" << true  << partialPackage << app << oldFile               << false << 6  << "Analyzing incremental patch package";
    QTest::newRow("files to patch are old")        << unlisted << "-call" << true  << QByteArray()   << app << oldFile               << false << 5  << "Downloading incremental patch package";
    // A file that is already patched does not rule out the patch package.
    QTest::newRow("files to patch are new")        << unlisted << "-call" << true  << QByteArray()   << app << newFile               << false << 5  << "Downloading incremental patch package";
    QTest::newRow("file to patch missing")         << unlisted << "-call" << true  << QByteArray()   << app << QByteArray()          << false << 7  << "Downloading incremental package";
    // "edited" matches neither the old nor the new MD5, so there is no known base for the patch
    // and the replacement package is taken.
    QTest::newRow("file to patch foreign")         << unlisted << "-call" << true  << QByteArray()   << app << QByteArray("edited")  << false << 7  << "Downloading incremental package";
    QTest::newRow("backup fails, run goes on")     << unlisted << "-call" << true  << QByteArray()   << app << oldFile               << true  << 5  << "Downloading incremental patch package";
    // The file beside the installation has the expected old content, so a match by MD5 alone would
    // lead to step 5. Step 7 shows that the path itself disqualifies it.
    QTest::newRow("file to patch outside")         << unlisted << "-call" << true  << QByteArray()   << "../outside.dll" << oldFile  << false << 7  << "Downloading incremental package";
    // clang-format on
}

void TestUpdateControl::choosesThePackage()
{
    QFETCH(QStringList, usedVersions);
    QFETCH(QString, option);
    QFETCH(bool, partial);
    QFETCH(QByteArray, cached);
    QFETCH(QString, patchPath);
    QFETCH(QByteArray, installed);
    QFETCH(bool, backupBlocked);
    QFETCH(int, code);
    QFETCH(QString, text);

    ExtractArguments::instance()->option = option;
    serveDescription(description(usedVersions, partial, patchPath));
    // The file name matches no package of the description, so the run can recognise it only by its
    // MD5. The test is for null, not for empty, because null stands for "no file".
    if (!cached.isNull())
        QVERIFY(UpdateFixture::writeFile(m_work + QStringLiteral("cached.pak"), cached));
    if (!installed.isNull())
        QVERIFY(UpdateFixture::writeFile(m_install + QLatin1Char('/') + patchPath, installed));
    // A plain file takes the name of the backup folder, so the folder cannot be created.
    if (backupBlocked)
        QVERIFY(UpdateFixture::writeFile(m_work + QStringLiteral("backup"), "a file"));

    UpdateRun run;
    QVERIFY(run.run());
    QCOMPARE(run.chosenStep(), UpdateRun::Step(code, text));
    // A path leading outside counts as a failed backup too, whereas a missing or edited file is
    // not reported as one.
    QCOMPARE(run.contains(QStringLiteral("Backup local files faild")),
             backupBlocked || patchPath.startsWith(QLatin1String("..")));

    // Only downloading steps are listed. Steps 4, 6, 8 and 10 work on a file that is already
    // there, so no HEAD request is expected for them.
    const QMap<int, QString> downloads {
        { 3, QStringLiteral("/packages/fix.pak") },
        { 5, QStringLiteral("/packages/partial.pak") },
        { 7, QStringLiteral("/packages/replace.pak") },
        { 9, QStringLiteral("/packages/setup.exe") },
    };
    if (downloads.contains(code))
        QCOMPARE(m_server->requests("HEAD", downloads.value(code)).size(), 1);
    // The backup has to hold the file as it was installed, which in the row with new files is the
    // already patched content.
    if (code == 5 && !backupBlocked)
        QCOMPARE(UpdateFixture::md5(m_work + QStringLiteral("backup/") + patchPath),
                 UpdateFixture::md5Of(installed));
    // A path from the description that leaves the installation is neither read into the
    // backup nor written beside the work folder.
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("outside.dll")));
}

void TestUpdateControl::restartsAtMostSixTimes()
{
    // Without a self-update block the description does not count as read.
    UpdateDescription incomplete;
    incomplete.setInstaller(UpdateFixture::md5Of(installer), cdn + QStringLiteral("setup.exe"));
    serveDescription(incomplete);
    const QString upload = QStringLiteral("/api/file.api.php?action=putFailedData");
    const QString ini = m_sandbox->root() + QStringLiteral("/VunUpdater.ini");
    QVERIFY(UpdateFixture::writeFile(ini,
                                     "[upload]\nurl=" + m_server->url(upload).toEncoded()
                                         + "\nsecret=00112233445566778899aabbccddeeff\n"));
    QVERIFY(UpdaterConfiguration::load(ini));
    UpdateFixture::writeFile(ExtractArguments::instance()->logFilePath, "run log\n");

    UpdateRun run;
    QVERIFY(run.run());
    // The first attempt plus six restarts make seven requests.
    QCOMPARE(m_server->requests("GET", QStringLiteral("/update.json")).size(), 7);
    QCOMPARE(run.count(0, QStringLiteral("Downloading update config")), 7);
    // The failure is uploaded once for the whole run, not once for each of the seven attempts.
    QCOMPARE(m_server->requests("POST", upload).size(), 1);
    QVERIFY(run.noticed);
    // After the last restart the run ends with a notice that has no text and is not shown, unlike
    // the refusals further down, which show theirs.
    QCOMPARE(run.noticeText, QString());
    QCOMPARE(run.noticeShown, false);
    QVERIFY(!run.exited);
}

void TestUpdateControl::reusesAPackageFetchedBeforeARestart()
{
    // The incremental package is fetched, found intact, but does not unpack: every restart
    // finds it again by its MD5 instead of fetching it again.
    serveDescription(description({}, true));
    // No file is installed, so bin/app.dll counts as missing and the replacement package is
    // chosen. The served bytes match the MD5 in the description, so the download itself succeeds.
    m_server->setContent(QStringLiteral("/packages/replace.pak"), replacePackage);

    UpdateRun run;
    QVERIFY(run.run());
    // Seven failed unpackings against a single HEAD request: the six restarts all used the file
    // already fetched.
    QCOMPARE(run.count(18, QStringLiteral("The downloaded incremental package uncompress error")),
             7);
    QCOMPARE(m_server->requests("HEAD", QStringLiteral("/packages/replace.pak")).size(), 1);
    QCOMPARE(m_server->requests("GET", QStringLiteral("/update.json")).size(), 7);
    QVERIFY(run.noticed);
    QCOMPARE(run.noticeShown, false);
}

void TestUpdateControl::refusesAnInvalidPackageUrl()
{
    UpdateDescription invalid = description({}, false);
    // Port 99999 is above the highest port, 65535, so QUrl treats the address as invalid.
    invalid.setInstaller(UpdateFixture::md5Of(installer),
                         QStringLiteral("http://cdn.invalid:99999/packages/setup.exe"));
    serveDescription(invalid);

    UpdateRun run;
    QVERIFY(run.run());
    // The step is announced before the address is checked, so it is recorded although nothing is
    // downloaded.
    QCOMPARE(run.chosenStep(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
    QVERIFY(run.noticed);
    QCOMPARE(run.noticeText, QStringLiteral("The download url is invaild"));
    QVERIFY(run.noticeShown);
    QCOMPARE(m_server->requests().size(), 1); // the description only
}

void TestUpdateControl::followsDescriptionRedirects_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("read"); // the description was reached and read
    QTest::addColumn<QString>("notice"); // empty: the run went past the description
    QTest::addColumn<bool>("relative");

    // clang-format off
    QTest::newRow("ten redirects")       << 10 << 302 << true  << ""                                          << false;
    // One hop more than the row above: ten redirects are followed, the eleventh ends the run with
    // a shown notice.
    QTest::newRow("eleven redirects")    << 11 << 302 << false << "The download url is constantly redirected" << false;
    QTest::newRow("three 307 redirects") << 3  << 307 << true  << ""                                          << false;
    // Here read is false although there is no notice: the run goes on to the analysis, but
    // /update.json is never requested.
    QTest::newRow("308 is no redirect")  << 1  << 308 << false << ""                                          << false;
    QTest::newRow("relative location")   << 1  << 301 << true  << ""                                          << true;
    // clang-format on
}

void TestUpdateControl::followsDescriptionRedirects()
{
    QFETCH(int, hops);
    QFETCH(int, status);
    QFETCH(bool, read);
    QFETCH(QString, notice);
    QFETCH(bool, relative);

    serveDescription(description({}, false));
    // The Location holds only a path, which has to be resolved against the address that was asked.
    // The hops value is not used in this branch.
    if (relative) {
        HttpTestServer::Resource moved;
        moved.status = status;
        moved.location = "/update.json";
        m_server->setResource(QStringLiteral("/moved.json"), moved);
    } else {
        m_server->setRedirectChain(QStringLiteral("/moved.json"), hops,
                                   QStringLiteral("/update.json"), status);
    }
    // The run has to start at /moved.json; with the direct address it would read the description
    // without a single redirect.
    ExtractArguments::instance()->updateJsonUrl
        = m_server->url(QStringLiteral("/moved.json")).toString();

    UpdateRun run;
    QVERIFY(run.run());
    QCOMPARE(run.contains(QStringLiteral("Analyzing update config")), notice.isEmpty());
    // Checked both ways: the description has to be fetched when read is true and must not be
    // fetched when it is false.
    QCOMPARE(m_server->requests("GET", QStringLiteral("/update.json")).isEmpty(), !read);
    if (read)
        QCOMPARE(run.chosenStep(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
    if (!notice.isEmpty()) {
        QCOMPARE(run.noticeText, notice);
        QVERIFY(run.noticeShown);
    }
    // Covers the redirecting answers as well as the description, so the header must be sent again
    // on each hop. HEAD requests for packages are left out.
    for (const HttpTestServer::Request &request : m_server->requests()) {
        if (request.method == "GET")
            QCOMPARE(request.headers.value("vun-cache-control"), QByteArray("no-cache"));
    }
}

void TestUpdateControl::limitsTheDescriptionSize_data()
{
    QTest::addColumn<int>("size"); // bytes of the description, padded with blanks
    QTest::addColumn<bool>("sized"); // the answer carries Content-Length
    QTest::addColumn<int>("hops"); // redirects before it

    // 4 MiB, 4194304 bytes. The limit is inclusive: exactly this size is read, one byte more is
    // refused.
    const int limit = 4 * 1024 * 1024;
    // clang-format off
    QTest::newRow("at the limit")            << limit     << true  << 0;
    QTest::newRow("above the limit")         << limit + 1 << true  << 0;
    // Without Content-Length the excess cannot be known from the headers; it shows only while the
    // data arrives.
    QTest::newRow("above, without a length") << limit + 1 << false << 0;
    QTest::newRow("64 MiB after a redirect") << 64 * 1024 * 1024 << true << 1;
    QTest::newRow("at the limit, redirected") << limit     << true  << 2;
    // clang-format on
}

void TestUpdateControl::limitsTheDescriptionSize()
{
    QFETCH(int, size);
    QFETCH(bool, sized);
    QFETCH(int, hops);

    QByteArray json = description({}, false).toJson();
    // JSON allows trailing blanks, so the padding changes the size but not the meaning. The size
    // must not be below the length of the JSON itself.
    json.append(QByteArray(size - json.size(), ' '));
    HttpTestServer::Resource answer;
    answer.content = json;
    answer.omitContentLength = !sized;
    m_server->setResource(QStringLiteral("/update.json"), answer);
    json.clear();
    if (hops > 0) {
        m_server->setRedirectChain(QStringLiteral("/moved.json"), hops,
                                   QStringLiteral("/update.json"));
        ExtractArguments::instance()->updateJsonUrl
            = m_server->url(QStringLiteral("/moved.json")).toString();
    }

    UpdateRun run;
    QVERIFY(run.run());
    // Descriptions within the limit must be read as usual, up to the choice of the installer; the
    // checks for the notice apply to larger ones only.
    if (size <= 4 * 1024 * 1024) {
        QCOMPARE(run.chosenStep(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
        return;
    }
    QVERIFY(run.noticed);
    QCOMPARE(run.noticeText, QStringLiteral("The update config is too large"));
    QVERIFY(run.noticeShown);
    // Refused before the analysis starts, so no part of an oversized description is interpreted.
    QVERIFY(!run.contains(QStringLiteral("Analyzing update config")));
}

VUN_TEST_GUILESS_MAIN(TestUpdateControl)
#include "tst_updatecontrol.moc"
