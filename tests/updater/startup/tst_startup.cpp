#include "debugcapture.h"
#include "extractarguments.h"
#include "preparerunenvirment.h"
#include "runlock.h"
#include "testenv.h"
#include "updatefixture.h"
#include "updaterstartup.h"
#include "utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusesArgumentLists_data();
    void refusesArgumentLists();
    void failsWithoutTheRuntime();
    void startsTheCopy();
    void leavesTheCopyOfARunningUpdateAlone();

private:
    QStringList firstStage(const QString &installPath) const;

    QScopedPointer<QTemporaryDir> m_dir;
    QList<QUrl> m_openedPages;
};

void TestStartup::initTestCase()
{
    DebugCapture::install();
    // The opener captures this, so it must not be called once the test object is gone. It keeps
    // whole addresses in order, which lets a test compare the exact list.
    Utils::setUrlOpener([this](const QUrl &url) {
        m_openedPages.append(url);
        return true;
    });
}

void TestStartup::init()
{
    // Deleting the previous QTemporaryDir also removes its folder, so calls recorded by an earlier
    // copy cannot be counted again.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_openedPages.clear();
    DebugCapture::clear();
    ExtractArguments *arguments = ExtractArguments::instance();
    arguments->option.clear();
    arguments->autoLoginUrl.clear();
    arguments->lang.clear();
    // A process starts with no run values; a refused argument changes none of them.
    arguments->installPath.clear();
    // The rows of refusesArgumentLists() expect different sites with and without an application
    // name; a name left from the row before could select the wrong one.
    arguments->mainAppName.clear();
}

void TestStartup::cleanup()
{
    // QtTest calls cleanup() after a failed check too, so the release does not depend on a test
    // reaching its end.
    PrepareRunEnvirment::release();
}

QStringList TestStartup::firstStage(const QString &installPath) const
{
    return { QStringLiteral("VunUpdater"),
             QStringLiteral("1.0"),
             QStringLiteral("https://updates.example/win7/setup.exe"),
             QStringLiteral("C:\\old*") + installPath,
             QStringLiteral("*pelrow"),
             QStringLiteral("tester"),
             QStringLiteral("pelrow://login?token=1") };
}

void TestStartup::refusesArgumentLists_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    // Empty means that no page may be opened.
    QTest::addColumn<QString>("page");

    const QString program = QStringLiteral("VunUpdater");
    const QString installed
        = QString::fromUtf8(QJsonDocument(QJsonObject {
                                              { "option", "-CALL" },
                                              { "mainAppName", "pelrow" },
                                              { "installPath", VUN_TEST_DATA_DIR "/configured" },
                                          })
                                .toJson(QJsonDocument::Compact));
    const QString configured
        = "https://pelrow.configured.example/clientview.php?action=download_en";
    const QString pelrow = "https://www.pelrow.example/clientview.php?action=download_en";
    const QString main = "https://www.vun.example/clientview.php?action=download_en";
    // The installed row comes first: the rows after it, without an installation folder, must
    // be back on the built-in web sites.
    // clang-format off
    QTest::newRow("three elements")         << QStringList { program, "a", "b" }      << -1 << QString();
    // Differs from the last row only in installPath, so the other page can come only from that
    // folder.
    QTest::newRow("option word, installed") << QStringList { program, installed }     << -3 << configured;
    QTest::newRow("not JSON")               << QStringList { program, "{option" }     << -2 << main;
    // Valid JSON, but not an object: refused with the same code as text that does not parse.
    QTest::newRow("JSON array")             << QStringList { program, "[]" }          << -2 << main;
    QTest::newRow("option word")            << QStringList { program, "{\"option\":\"-CALL\",\"mainAppName\":\"pelrow\"}" } << -3 << pelrow;
    // clang-format on
}

void TestStartup::refusesArgumentLists()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, page);
    QCOMPARE(UpdaterStartup::run(arguments), code);
    // Comparing the whole list also catches a page opened twice.
    QCOMPARE(m_openedPages, page.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(page) });
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestStartup::failsWithoutTheRuntime()
{
    const QString install = m_dir->filePath(QStringLiteral("install"));
    // The folder holds the client but no VunUpdater, so there is nothing to copy and the error
    // names that file.
    QVERIFY(UpdateFixture::writeFile(install + QStringLiteral("/pelrow"), "client"));

    QCOMPARE(UpdaterStartup::run(firstStage(install)), -3);
    QCOMPARE(DebugCapture::lines().count(QStringLiteral("Copy deploy file error: \"VunUpdater\"")),
             3);
    // The language is not known yet in the first stage: the English page.
    QCOMPARE(m_openedPages.size(), 1);
    // A failed QCOMPARE returns from the test, so first() is reached only with exactly one page.
    QVERIFY(m_openedPages.first().toString().endsWith(
        QLatin1String("/clientview.php?action=download_en")));
    QVERIFY(!DebugCapture::lines().contains(QStringLiteral("call updater success")));
}

void TestStartup::startsTheCopy()
{
    const QString install = m_dir->filePath(QStringLiteral("install"));
    const QString deploy = install + QStringLiteral("/VunUpdater.deploy");
    QVERIFY(UpdateFixture::installFakeProgram(install + QStringLiteral("/VunUpdater")));
    // A deploy folder left by an earlier run.
    QVERIFY(UpdateFixture::writeFile(deploy + QStringLiteral("/stale.dll"), "old run"));
    // Same name as the new copy but other content: the MD5 comparison below fails if the old file
    // is left in place.
    QVERIFY(UpdateFixture::writeFile(deploy + QStringLiteral("/VunUpdater"), "old updater"));

    QCOMPARE(UpdaterStartup::run(firstStage(install)), 0);
    QVERIFY(DebugCapture::lines().contains(QStringLiteral("call updater success")));
    QVERIFY(m_openedPages.isEmpty());
    QVERIFY(!QFileInfo::exists(deploy + QStringLiteral("/stale.dll")));
    const QString copy = deploy + QStringLiteral("/VunUpdater");
    QCOMPARE(UpdateFixture::md5(copy), UpdateFixture::md5(install + QStringLiteral("/VunUpdater")));

    // The copy gets the run as one JSON object, with the star rule and the installer-address
    // rule already applied.
    QTRY_COMPARE(UpdateFixture::recordedCalls(copy).size(), 1);
    // The copy is a separate process, so its record is polled for above before the first call is
    // taken.
    const QStringList arguments = UpdateFixture::recordedCalls(copy).first();
    QCOMPARE(arguments.size(), 1);
    const QJsonObject run = QJsonDocument::fromJson(arguments.first().toUtf8()).object();
    const QJsonObject expected {
        { QStringLiteral("option"), QStringLiteral("-call") },
        { QStringLiteral("mainAppVersion"), QStringLiteral("1.0") },
        { QStringLiteral("updateJsonUrl"),
          QStringLiteral("https://updates.example/win7/setup.exe.json") },
        { QStringLiteral("installPath"), install },
        { QStringLiteral("mainAppName"), QStringLiteral("pelrow") },
        { QStringLiteral("userName"), QStringLiteral("tester") },
        { QStringLiteral("autoLoginUrl"), QStringLiteral("pelrow://login?token=1") },
    };
    // Whole objects are compared, so an additional key fails as well as a missing one.
    QCOMPARE(run, expected);
}

void TestStartup::leavesTheCopyOfARunningUpdateAlone()
{
    const QString install = m_dir->filePath(QStringLiteral("install"));
    const QString copy = install + QStringLiteral("/VunUpdater.deploy/VunUpdater");
    QVERIFY(UpdateFixture::installFakeProgram(install + QStringLiteral("/VunUpdater")));
    // The copy that the second stage of another run (of this user or another) runs from, and
    // that run's lock on the installation.
    QVERIFY(UpdateFixture::writeFile(copy, "running updater"));
    const QByteArray lockName = QFile::encodeName(install + QLatin1Char('/') + RunLock::fileName);
    const int held = ::open(lockName.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0);
    QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);

    QCOMPARE(UpdaterStartup::run(firstStage(install)), 0);
    ::close(held);
    QCOMPARE(UpdateFixture::readFile(copy), QByteArray("running updater"));
    QVERIFY(m_openedPages.isEmpty());
    QVERIFY(!DebugCapture::lines().contains(QStringLiteral("call updater success")));

    // Once that run has ended, the copy is made and started.
    QCOMPARE(UpdaterStartup::run(firstStage(install)), 0);
    QVERIFY(DebugCapture::lines().contains(QStringLiteral("call updater success")));
    QTRY_COMPARE(UpdateFixture::recordedCalls(copy).size(), 1);
}

VUN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
