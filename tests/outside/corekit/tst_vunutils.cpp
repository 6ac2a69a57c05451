#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "httptestserver.h"
#include "testenv.h"

#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Creates the parent folders first, so nested paths such as sub/deeper/b work. A short write
// counts as failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

bool lockIsHeld(const QString &path)
{
    // Finds out by trying to take the lock without waiting: failure means that it is held, and a
    // success is undone at once.
    QLockFile probe(path);
    // Zero keeps a lock from being taken for stale merely because of its age.
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return true;
    probe.unlock();
    return false;
}

} // namespace

class TestVunUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("pelrow");
        QCoreApplication::setApplicationVersion("1.0.1.5");
        m_appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

    // The script lies beside the test program and not in a temporary folder, so it would outlive
    // the run.
    void cleanupTestCase() { QFile::remove(fakeUpdaterPath()); }

    void handleSameFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("free")          << "free.txt"       << "free.txt";
        // Both a.txt and a(1).txt exist in the fixture, so the counting goes on to 2.
        QTest::newRow("taken twice")   << "a.txt"          << "a(2).txt";
        QTest::newRow("no suffix")     << "README"         << "README(1)";
        // The leading dot belongs to the name and does not start a suffix, otherwise the result
        // would be "(1).profile".
        QTest::newRow("hidden file")   << ".profile"       << ".profile(1)";
        QTest::newRow("two suffixes")  << "archive.tar.gz" << "archive.tar(1).gz";
        QTest::newRow("folder")        << "photos"         << "photos(1)";
        // clang-format on
    }

    void handleSameFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const char *taken : { "a.txt", "a(1).txt", "README", ".profile", "archive.tar.gz" })
            QVERIFY(writeFile(dir.filePath(taken), "x"));
        QVERIFY(QDir(dir.path()).mkdir("photos"));
        QCOMPARE(VunUtils::handleSameFileName(dir.filePath(name)), dir.filePath(expected));
    }

    void getSnFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sn");
        // clang-format off
        QTest::newRow("class number")  << "Join my class. Class number: 123456789" << "123456789";
        // The spaces between the groups are dropped, which gives nine digits, and the 10 in
        // brackets is not joined on.
        QTest::newRow("grouped")       << "Meeting ID: 123 456 789 (10 people)"   << "123456789";
        QTest::newRow("dashes")        << QString::fromUtf8("会议号：987-654-321")  << "987654321";
        QTest::newRow("chinese label") << QString::fromUtf8("课堂号 55501234")      << "55501234";
        // In a link the number comes from the sn parameter, and t=1 before it is passed over.
        QTest::newRow("link")          << "Open pelrow://join?t=1&sn=445566778 now" << "445566778";
        // Digits count when a class or meeting label precedes them, so a phone number or an order
        // number gives nothing.
        QTest::newRow("bare number")   << "Call me at 123456789"                  << "";
        QTest::newRow("other label")   << "Order no. 12345678"                    << "";
        // Five digits are too few and the thirteen in the next row too many. The rows that are
        // accepted have eight or nine.
        QTest::newRow("too short")     << "Meeting ID: 12345"                     << "";
        QTest::newRow("too long")      << "Meeting ID: 1234567890123"             << "";
        QTest::newRow("link without")  << "pelrow://join?sn=abc"                  << "";
        QTest::newRow("empty")         << ""                                      << "";
        // clang-format on
    }

    void getSnFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, sn);
        QCOMPARE(VunUtils::getSnFromText(text), sn);
    }

    void folderIsWriteable()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("file"), "x"));
        // Starts out filled to show that a successful check clears the text.
        QString error = "stale";
        QVERIFY(VunUtils::folderIsWriteable(dir.path(), error));
        QVERIFY(error.isEmpty());
        QVERIFY(!VunUtils::folderIsWriteable(dir.filePath("missing"), error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!VunUtils::folderIsWriteable(dir.filePath("file"), error));
        // The probe leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "file" });
    }

    void dirFileSizeCountsFilesOnce()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(writeFile(dir.filePath("a"), QByteArray(10, 'a')));
        QVERIFY(writeFile(dir.filePath("sub/deeper/b"), QByteArray(20, 'b')));
        QVERIFY(writeFile(dir.filePath(".hidden"), QByteArray(5, 'h')));
        QVERIFY(writeFile(elsewhere.filePath("big"), QByteArray(1000, 'x')));
        QVERIFY(QFile::link(elsewhere.filePath("big"), dir.filePath("link")));
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("folderlink")));
        // 10 + 20 + 5 = 35: nested and hidden files count, while the two links add nothing.
        // Following the file link alone would already give 1035.
        QCOMPARE(VunUtils::dirFileSize(dir.path()), qulonglong(35));
        QCOMPARE(VunUtils::dirFileSize(dir.filePath("missing")), qulonglong(0));
    }

    void callUpdateProgram_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("autoLoginUrl");
        // An empty auto login address is left out of the arguments altogether and not passed as an
        // empty string.
        QTest::addColumn<QStringList>("tail"); // after version, address, folder, name
        // clang-format off
        //                                 account        autoLoginUrl                 tail
        QTest::newRow("no auto login")  << "teacher"   << ""                        << QStringList { "teacher" };
        QTest::newRow("auto login")     << "teacher"   << "pelrow://login?ticket=1" << QStringList { "teacher", "pelrow://login?ticket=1" };
        // Slashes, the colon and the asterisk each become an underscore while the dots stay, so
        // the account can no longer act as a path.
        QTest::newRow("unsafe account") << "../a/b:c*" << ""                        << QStringList { ".._a_b_c_" };
        // clang-format on
    }

    void callUpdateProgram()
    {
        QFETCH(QString, account);
        QFETCH(QString, autoLoginUrl);
        QFETCH(QStringList, tail);
        QTemporaryDir dir;
        const QString out = dir.filePath("arguments");
        // The started script inherits the environment, so the variable has to be set before the
        // call.
        qputenv("VUN_FAKE_OUT", out.toLocal8Bit());
        // The script writes one argument per line to a .part file and renames it when done, so the
        // wait below cannot catch a half-written file.
        QVERIFY(
            writeFile(fakeUpdaterPath(),
                      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                      "\"$VUN_FAKE_OUT.part\" && mv \"$VUN_FAKE_OUT.part\" \"$VUN_FAKE_OUT\"\n"));
        QVERIFY(QFile::setPermissions(fakeUpdaterPath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QString address = "http://127.0.0.1:1/download/pelrow_setup_win7_2.0.0.1_.exe";
        QVERIFY(VunUtils::callUpdateProgram("1.0.1.5", address, account, autoLoginUrl));
        QTRY_VERIFY(QFile::exists(out));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList arguments = QString::fromLocal8Bit(file.readAll()).split('\n');
        // The last argument ends in a newline too, so split() leaves an empty entry at the end.
        arguments.removeLast();
        const QStringList expected = QStringList {
            "1.0.1.5", address, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
            "pelrow"
        } + tail;
        QCOMPARE(arguments, expected);
    }

    void callUpdateProgramWithoutUpdater()
    {
        // The test before this one leaves its script in place.
        QFile::remove(fakeUpdaterPath());
        QVERIFY(!VunUtils::callUpdateProgram("1.0.1.5", "http://127.0.0.1:1/u.json", "a", ""));
    }

    void uploadHoldsItsLockWhileRunning_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dumpsKept");
        QTest::newRow("accepted") << 200 << false;
        QTest::newRow("refused") << 500 << true;
    }

    void uploadHoldsItsLockWhileRunning()
    {
        QFETCH(int, status);
        QFETCH(bool, dumpsKept);
        HttpTestServer server;
        holdUploads(server);
        const QString dump = m_appData + "/dump/4711_abc.dmp";
        const QString dumpLog = m_appData + "/dump/4711_abc.xlog";
        QVERIFY(writeFile(dump, "dump"));
        QVERIFY(writeFile(dumpLog, "log lines"));

        QVERIFY(VunUtils::uploadDumpFiles(42, "teacher", "extra", 0));
        QTRY_VERIFY(server.holding());
        QVERIFY(lockIsHeld(VunUtils::dumpLockPath()));
        QVERIFY(!lockIsHeld(VunUtils::logLockPath()));
        // One upload at a time.
        QVERIFY(!VunUtils::uploadDumpFiles(42, "teacher", "extra", 0));

        const HttpTestServer::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/upload"));
        QVERIFY(request.body.contains("filename=\"4711_abc.dmp\""));
        QVERIFY(request.body.contains("filename=\"4711_abc.xlog\""));
        QVERIFY(request.body.contains("teacher"));

        HttpTestServer::Resource answer;
        answer.status = status;
        server.answerHeld(answer);
        QTRY_VERIFY(!lockIsHeld(VunUtils::dumpLockPath()));
        QCOMPARE(QFile::exists(dump), dumpsKept);
        QCOMPARE(QFile::exists(dumpLog), dumpsKept);
        QFile::remove(dump);
        QFile::remove(dumpLog);
    }

    // Lock files of the same names in the shared temporary folder, as another user could
    // leave them there, block no upload; the locks lie in a folder only this user enters.
    void sharedTemporaryLocksBlockNothing()
    {
        QLockFile theirDumps(QDir::temp().filePath("dumpfile.lock"));
        QLockFile theirLogs(QDir::temp().filePath("logfile.lock"));
        QVERIFY(theirDumps.tryLock(0));
        QVERIFY(theirLogs.tryLock(0));
        for (const QString &lock : { VunUtils::dumpLockPath(), VunUtils::logLockPath() }) {
            const QFileInfo folder(QFileInfo(lock).absolutePath());
            QCOMPARE(folder.ownerId(), uint(getuid()));
            QCOMPARE(folder.permissions()
                         & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                     QFile::Permissions());
        }

        HttpTestServer server;
        holdUploads(server);
        const QString dump = m_appData + "/dump/4712_abc.dmp";
        const QString log = m_appData + "/log/pelrow_20240101_101010_1_4712.xlog";
        QVERIFY(writeFile(dump, "dump"));
        QVERIFY(writeFile(log, "log lines"));
        QVERIFY(VunUtils::uploadDumpFiles(42, "teacher", "extra", 0));
        QTRY_VERIFY(server.holding());
        server.answerHeld(HttpTestServer::Resource());
        QTRY_VERIFY(!lockIsHeld(VunUtils::dumpLockPath()));
        QVERIFY(VunUtils::uploadDebugFiles(42, "teacher", "extra", 0));
        QTRY_VERIFY(server.holding());
        server.answerHeld(HttpTestServer::Resource());
        QTRY_VERIFY(!lockIsHeld(VunUtils::logLockPath()));
        QFile::remove(log);
    }

    void debugUploadSendsLogsUnderTheLogLock()
    {
        HttpTestServer server;
        holdUploads(server);
        const QString log = m_appData + "/log/pelrow_20240101_101010_1_4711.xlog";
        QVERIFY(writeFile(log, "log lines"));

        QVERIFY(VunUtils::uploadDebugFiles(42, "teacher", "extra", 0));
        QTRY_VERIFY(server.holding());
        QVERIFY(lockIsHeld(VunUtils::logLockPath()));
        server.answerHeld(HttpTestServer::Resource());
        QTRY_VERIFY(!lockIsHeld(VunUtils::logLockPath()));
        QVERIFY(QFile::exists(log)); // logs stay
        QVERIFY(server.requests().first().body.contains("pelrow_20240101_101010_1_4711.xlog"));
    }

private:
    static QString fakeUpdaterPath()
    {
        return QCoreApplication::applicationDirPath() + "/VunUpdater";
    }

    // Starts `server` with its uploads held, and makes it the log upload address.
    void holdUploads(HttpTestServer &server)
    {
        QVERIFY(server.start());
        HttpTestServer::Resource held;
        held.hold = true;
        server.setResource("/upload", held);
        VunSettings::release();
        {
            QSettings file(VunSettings::settingsFilePath(), QSettings::IniFormat);
            file.setValue("logUploadUrl", server.url("/upload").toString());
        }
        QVERIFY(VunSettings::instance()->settingContains("logUploadUrl"));
    }

    // Set in initTestCase(). The dump and log folders that the upload tests fill lie below it.
    QString m_appData;
};

VUN_TEST_MAIN(TestVunUtils)
#include "tst_vunutils.moc"
