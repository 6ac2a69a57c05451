/*
 * Runs BsdiffControl::patchFiles on real folders: an install folder with the old files and an
 * unpacked folder that supplies the patches and receives the new files. The external bsdiff tool
 * makes one valid patch at the start; its bytes stay in memory and are written out again wherever
 * a case needs a patch file. Both folders are emptied before each test function and each data row.
 * A test lays out its files, fills PatchEntry objects with MD5 sums, calls patchFiles, then checks
 * the result together with what is left on disk and, for some rows, what was logged.
 */
#include "bsdiffcontrol.h"
#include "debugcapture.h"
#include "testenv.h"
#include "updatefixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened reads as "<missing>", so a single QCOMPARE can expect absence and
// still tell it from an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The repeated sentence has 35 bytes in both versions, so the old data has 1400 bytes and the new
// data 1404 with its tail. The patch therefore has to change bytes in place and also grow the
// file. foreignData equals neither, so its MD5 fits neither side of an entry.
const QByteArray oldData = QByteArray("version one of the client library, ").repeated(40);
const QByteArray newData = QByteArray("version two of the client library! ").repeated(40) + "tail";
const QByteArray foreignData = "somebody else's file";

} // namespace

class TestBsdiffControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void handlesEntryStates_data();
    void handlesEntryStates();
    void keepsTheInstalledPermissions_data();
    void keepsTheInstalledPermissions();
    void stopsAtFirstFailureInKeyOrder();
    void refusesPathsOutsideTheirFolders_data();
    void refusesPathsOutsideTheirFolders();

private:
    // Lives as long as the test object and is deleted with it; the install and unpacked folders
    // sit directly inside, which the "../outside" rows rely on.
    QTemporaryDir m_root;
    QString m_install, m_unpacked;
    // Kept as bytes because a successful patchFiles deletes the patch file it used.
    QByteArray m_patch;
};

void TestBsdiffControl::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A skip in initTestCase skips the whole class, since nearly every case starts from a patch
    // made by this tool.
    if (QStandardPaths::findExecutable("bsdiff").isEmpty())
        QSKIP("bsdiff is not installed");
    DebugCapture::install();
    QVERIFY(UpdateFixture::writeFile(m_root.filePath("old"), oldData));
    QVERIFY(UpdateFixture::writeFile(m_root.filePath("new"), newData));
    QCOMPARE(QProcess::execute(
                 "bsdiff",
                 { m_root.filePath("old"), m_root.filePath("new"), m_root.filePath("good.patch") }),
             0);
    m_patch = readFile(m_root.filePath("good.patch"));
}

void TestBsdiffControl::init()
{
    // Lines captured in an earlier row would otherwise satisfy the search for this row's log line.
    DebugCapture::clear();
    // Removal has to come before mkpath so that both folders start out empty. Links left by the
    // path tests go too: removeRecursively deletes the link, not the folder behind it.
    QDir(m_root.filePath("install")).removeRecursively();
    QDir(m_root.filePath("unpacked")).removeRecursively();
    m_install = m_root.filePath("install");
    m_unpacked = m_root.filePath("unpacked");
    QDir().mkpath(m_install);
    QDir().mkpath(m_unpacked);
}

void TestBsdiffControl::handlesEntryStates_data()
{
    QTest::addColumn<QByteArray>("installed"); // empty: no installed file
    QTest::addColumn<QByteArray>("delivered"); // empty: nothing under the new folder
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QByteArray>("expectedNewMd5"); // the entry's newFileMd5
    QTest::addColumn<bool>("exec");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("newFileAfter"); // "<missing>" when none
    QTest::addColumn<bool>("patchKept");
    QTest::addColumn<QString>("logLine"); // %I installed, %N new file, %M md5 found

    const QByteArray good = UpdateFixture::md5Of(newData);
    const QByteArray missing = "<missing>";
    // "unused" is no valid patch, so these first three rows can succeed only if patchFiles sees
    // that the work is done and never applies it. Here the new file already has the wanted MD5,
    // and the missing installed file does not matter.
    QTest::newRow("new file already delivered")
        << QByteArray() << newData << QByteArray("unused") << good << false << true << newData
        << true << QString();
    QTest::newRow("installed file already new")
        << newData << QByteArray() << QByteArray("unused") << good << false << true << missing
        << true << QString();
    // The installed file needs no update, so a leftover in the unpacked folder must be removed
    // rather than delivered.
    QTest::newRow("installed file already new, stale new file")
        << newData << foreignData << QByteArray("unused") << good << false << true << missing
        << true << QString();
    // An empty patch column makes the test write the valid m_patch. After success the patch file
    // is gone.
    QTest::newRow("patched") << oldData << QByteArray() << QByteArray() << good << false << true
                             << newData << false << QString();
    QTest::newRow("patched over a stale new file")
        << oldData << foreignData << QByteArray() << good << false << true << newData << false
        << QString();
    QTest::newRow("patched, exec") << oldData << QByteArray() << QByteArray() << good << true
                                   << true << newData << false << QString();
    QTest::newRow("missing") << QByteArray() << QByteArray() << QByteArray() << good << false
                             << false << missing << true << QString("\"Missing %I\"");
    QTest::newRow("foreign md5") << foreignData << QByteArray() << QByteArray() << good << false
                                 << false << missing << true
                                 << QString("\"%I  md5 is not match,file md5 %1,json md5 %2\"")
                                        .arg(QString(UpdateFixture::md5Of(foreignData)),
                                             QString(UpdateFixture::md5Of(oldData)));
    // The installed file has the right MD5, so the failure comes from the patch itself: 15 bytes,
    // shorter than a patch header. No new file may remain.
    QTest::newRow("patch fails") << oldData << QByteArray() << QByteArray("BSDIFF40 broken") << good
                                 << false << false << missing << true
                                 << QString("\"Faile to patch %I\"");
    // The patch applies, but the entry expects another MD5. The call fails, yet the output stays
    // on disk and the patch is kept; the logged sum is that of the output.
    QTest::newRow("wrong output md5")
        << oldData << QByteArray() << QByteArray() << UpdateFixture::md5Of("another build") << false
        << false << newData << true
        << QString("\"Patch ok,but out file %N md5 is not match,error md5 is %1\"")
               .arg(QString(good));
}

void TestBsdiffControl::handlesEntryStates()
{
    QFETCH(QByteArray, installed);
    QFETCH(QByteArray, delivered);
    QFETCH(QByteArray, patch);
    QFETCH(QByteArray, expectedNewMd5);
    QFETCH(bool, exec);
    QFETCH(bool, result);
    QFETCH(QByteArray, newFileAfter);
    QFETCH(bool, patchKept);
    QFETCH(QString, logLine);

    // The key has a subfolder on purpose. In the patched rows without a delivered file nothing
    // here creates "bin" under the unpacked folder, so patchFiles has to.
    const QString key = "bin/libclient.so";
    const QString installedFile = m_install + "/" + key;
    const QString newFile = m_unpacked + "/" + key;
    const QString patchFile = m_unpacked + "/patches/libclient.so.patch";
    if (!installed.isEmpty())
        QVERIFY(UpdateFixture::writeFile(installedFile, installed));
    if (!delivered.isEmpty())
        QVERIFY(UpdateFixture::writeFile(newFile, delivered));
    QVERIFY(UpdateFixture::writeFile(patchFile, patch.isEmpty() ? m_patch : patch));

    PatchEntry entry;
    // The same in every row, which is what makes foreignData a mismatch.
    entry.oldFileMd5 = UpdateFixture::md5Of(oldData);
    entry.newFileMd5 = expectedNewMd5;
    entry.filePatch = "patches/libclient.so.patch";
    entry.exec = exec;
    // The unpacked folder is passed twice, as the patches lie in the same folder that takes the
    // new files.
    QCOMPARE(BsdiffControl::patchFiles(m_install, m_unpacked, m_unpacked, { { key, entry } }),
             result);

    QCOMPARE(readFile(newFile), newFileAfter);
    QCOMPARE(QFile::exists(patchFile), patchKept);
    // Whatever the outcome, patchFiles must leave the installed file as it was.
    if (!installed.isEmpty())
        QCOMPARE(readFile(installedFile), installed);
    // Permissions are compared only where patchFiles wrote the new file itself. In the "already
    // delivered" row the test wrote it, so its bits say nothing about the exec flag.
    if (result && newFileAfter == newData && delivered != newData) {
        const QFile::Permissions executable = QFileDevice::ExeOwner | QFileDevice::ExeOther;
        QCOMPARE(bool(QFile::permissions(newFile) & executable), exec);
    }
    if (!logLine.isEmpty()) {
        // The paths are filled in only now because they depend on the temporary folder. The result
        // must equal one captured line in full, quotes included.
        logLine.replace("%I", installedFile).replace("%N", newFile);
        QVERIFY2(DebugCapture::lines().contains(logLine),
                 qPrintable(DebugCapture::lines().join('\n')));
    }
}

void TestBsdiffControl::keepsTheInstalledPermissions_data()
{
    QTest::addColumn<int>("installedMode"); // QFile::Permissions of the installed file
    QTest::addColumn<bool>("exec");
    QTest::addColumn<int>("patchedMode");

    // The hex digits of QFile::Permissions stand for owner, user, group and other, each the sum of
    // 4 for read, 2 for write and 1 for execute.
    const int program = 0x7755; // rwxr-xr-x
    const int plain = 0x6644; // rw-r--r--
    const int own = 0x6600; // rw-------
    // clang-format off
    QTest::newRow("a program stays a program") << program << false << program;
    QTest::newRow("a plain file stays plain")  << plain   << false << plain;
    // 0x6600 gains 0x1000 for the owner and 0x0001 for others. The owner's bit is also reported as
    // the user's, which gives 0x7701; the group gains nothing.
    QTest::newRow("exec adds to what it had")  << own     << true  << 0x7701; // +x owner, other
    // clang-format on
}

void TestBsdiffControl::keepsTheInstalledPermissions()
{
    QFETCH(int, installedMode);
    QFETCH(bool, exec);
    QFETCH(int, patchedMode);
    const QString installedFile = m_install + "/pelrow";
    QVERIFY(UpdateFixture::writeFile(installedFile, oldData));
    // Set after writing, because the mode of a newly created file depends on the process umask.
    QVERIFY(QFile::setPermissions(installedFile, QFile::Permissions(installedMode)));
    QVERIFY(UpdateFixture::writeFile(m_unpacked + "/pelrow.patch", m_patch));
    PatchEntry entry;
    entry.oldFileMd5 = UpdateFixture::md5Of(oldData);
    entry.newFileMd5 = UpdateFixture::md5Of(newData);
    entry.filePatch = "pelrow.patch";
    entry.exec = exec;

    QVERIFY(BsdiffControl::patchFiles(m_install, m_unpacked, m_unpacked, { { "pelrow", entry } }));
    QCOMPARE(readFile(m_unpacked + "/pelrow"), newData);
    // The test owns the file: Qt reports the owner's bits as the user's bits too.
    const int mode = int(QFile::permissions(m_unpacked + "/pelrow")) & 0x7777;
    // Compared as hex text so that a failure prints 7701 rather than 30465.
    QCOMPARE(QString::number(mode, 16), QString::number(patchedMode, 16));
}

void TestBsdiffControl::stopsAtFirstFailureInKeyOrder()
{
    // An empty map counts as success: there is nothing to do.
    QVERIFY(BsdiffControl::patchFiles(m_install, m_unpacked, m_unpacked, {}));

    QVERIFY(UpdateFixture::writeFile(m_install + "/a", oldData));
    QVERIFY(UpdateFixture::writeFile(m_install + "/c", oldData));
    QVERIFY(UpdateFixture::writeFile(m_unpacked + "/a.patch", m_patch));
    QVERIFY(UpdateFixture::writeFile(m_unpacked + "/c.patch", m_patch));
    PatchEntry entry;
    entry.oldFileMd5 = UpdateFixture::md5Of(oldData);
    entry.newFileMd5 = UpdateFixture::md5Of(newData);
    // QMap iterates in ascending key order, so the entries inserted as c, b, a are processed as a,
    // b, c. insert stores a copy, which lets one entry object be changed and reused.
    QMap<QString, PatchEntry> entries;
    entry.filePatch = "c.patch";
    entries.insert("c", entry);
    entry.filePatch = "b.patch";
    entries.insert("b", entry); // not installed
    entry.filePatch = "a.patch";
    entries.insert("a", entry);

    // "b" fails because it is not installed. The work already done for "a" is not rolled back, and
    // "c" is never reached, so its patch is still there.
    QVERIFY(!BsdiffControl::patchFiles(m_install, m_unpacked, m_unpacked, entries));
    QCOMPARE(readFile(m_unpacked + "/a"), newData);
    QVERIFY(!QFile::exists(m_unpacked + "/a.patch"));
    QVERIFY(!QFile::exists(m_unpacked + "/c"));
    QVERIFY(QFile::exists(m_unpacked + "/c.patch"));
}

void TestBsdiffControl::refusesPathsOutsideTheirFolders_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("filePatch");

    // Install and unpacked folder are siblings of "outside", so this key leads to the same victim
    // from either one.
    QTest::newRow("key climbs out") << "../outside/victim"
                                    << "x.patch";
    QTest::newRow("absolute key") << m_root.filePath("outside/victim") << "x.patch";
    // On Unix a backslash is an ordinary character in a file name; the row expects a refusal all
    // the same.
    QTest::newRow("key with backslashes") << "..\\outside\\victim"
                                          << "x.patch";
    // The key is harmless here; only the patch path leaves its folder.
    QTest::newRow("patch climbs out") << "victim"
                                      << "../outside/x.patch";
    QTest::newRow("absolute patch") << "victim" << m_root.filePath("outside/x.patch");
    // The text of this key has no ".." and is relative. Only following the link on disk shows that
    // it leads out.
    QTest::newRow("key through a link") << "escape/victim"
                                        << "x.patch";
}

void TestBsdiffControl::refusesPathsOutsideTheirFolders()
{
    QFETCH(QString, key);
    QFETCH(QString, filePatch);

    // Every place a path could reach holds a file the patch would apply to.
    const QString outside = m_root.filePath("outside");
    // init() does not clear this folder, so each row rebuilds it.
    QDir(outside).removeRecursively();
    QVERIFY(UpdateFixture::writeFile(outside + "/victim", oldData));
    QVERIFY(UpdateFixture::writeFile(outside + "/x.patch", m_patch));
    QVERIFY(UpdateFixture::writeFile(m_install + "/victim", oldData));
    QVERIFY(UpdateFixture::writeFile(m_unpacked + "/x.patch", m_patch));
    // Both folders get the link because a key is used twice: to find the installed file and to
    // place the new one.
    QVERIFY(QFile::link(outside, m_install + "/escape"));
    QVERIFY(QFile::link(outside, m_unpacked + "/escape"));

    PatchEntry entry;
    entry.oldFileMd5 = UpdateFixture::md5Of(oldData);
    entry.newFileMd5 = UpdateFixture::md5Of(newData);
    entry.filePatch = filePatch;
    QVERIFY(!BsdiffControl::patchFiles(m_install, m_unpacked, m_unpacked, { { key, entry } }));
    // An unchanged listing shows that nothing was created outside and that the outside patch was
    // not consumed; the next check shows that the victim was not overwritten.
    QCOMPARE(QDir(outside).entryList(QDir::Files, QDir::Name),
             QStringList({ "victim", "x.patch" }));
    QCOMPARE(readFile(outside + "/victim"), oldData);
    QVERIFY(!QFile::exists(m_unpacked + "/victim"));
}

VUN_TEST_GUILESS_MAIN(TestBsdiffControl)
#include "tst_bsdiffcontrol.moc"
