/*
 * Packs folders with the external program 7zz, damages some of the archives or gives them entries
 * that lead outside, and checks what Q7z::uncompress() extracts, returns and logs. The tests share
 * one temporary root, which init() empties before each row. makeSource() fills m_source,
 * sevenZip() packs it, and tree() turns a folder into a map so that source and target compare in
 * one step. Without 7zz on the path, initTestCase() skips all tests.
 */
#include "debugcapture.h"
#include "q7z.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent folders first. A short write counts as failure; empty data succeeds,
// since zero bytes written equals its size.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Runs 7zz in `folder`; its exit code.
int sevenZip(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("7zz", arguments);
    // Also false when 7zz could not be started. The -1 then fails the callers' comparison with 0.
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitCode();
}

// Relative path -> content ("-> target" for a link), of everything below `folder`.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(path);
        // Has to come before isFile(), which follows links and would record the content of the
        // target. The link target is stored relative to the link's own folder, so trees under
        // different roots compare equal.
        if (info.isSymLink()) {
            entries.insert(
                relative,
                "-> "
                    + QFile::encodeName(QDir(info.path()).relativeFilePath(info.symLinkTarget())));
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entries.insert(relative, file.readAll());
        }
    }
    // Folders get no entry of their own, so an empty one is invisible here and needs a separate
    // check.
    return entries;
}

QByteArray machineCode(int size)
{
    // Bytes with many call and jump opcodes, the kind the branch filters transform.
    QRandomGenerator generator(7);
    QByteArray code(size, Qt::Uninitialized);
    // Puts 0xe8, the x86 call opcode, at 0, 5, 10 and so on, leaving four bytes for each operand.
    // The fixed seed makes the data the same in each run.
    for (int i = 0; i < size; ++i)
        code[i] = (i % 5 == 0) ? char(0xe8) : char(generator.bounded(256));
    return code;
}

} // namespace

class TestQ7z : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unpacksArchives_data();
    void unpacksArchives();
    void replacesEarlierExtraction();
    void logsOnlyTheStartForMissingArchive();
    void failsOnUnusableArchives_data();
    void failsOnUnusableArchives();
    void refusesHostileEntries_data();
    void refusesHostileEntries();

private:
    QString makeSource();

    QTemporaryDir m_root;
    QString m_source, m_target;
};

void TestQ7z::initTestCase()
{
    QVERIFY(m_root.isValid());
    if (QStandardPaths::findExecutable("7zz").isEmpty())
        QSKIP("7zz is not installed");
    DebugCapture::install();
}

void TestQ7z::init()
{
    DebugCapture::clear();
    for (const QString &name :
         QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString path = m_root.filePath(name);
        // isDir() follows links, so a link to a folder must be told apart: it is removed itself,
        // not the content it points to.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    m_source = m_root.filePath("source");
    m_target = m_root.filePath("target");
}

QString TestQ7z::makeSource()
{
    // Four of five bytes are random, so about 160000 bytes remain after compression. That is more
    // than two volumes of 64k, so the split archives have the second volume that
    // failsOnUnusableArchives() removes.
    writeFile(m_source + "/VunUpdater", machineCode(200000));
    writeFile(m_source + "/lib/libclient.so.1", machineCode(50000) + "end");
    writeFile(m_source + "/translations/zh.qm", QByteArray("translated ").repeated(500));
    writeFile(m_source + QString::fromUtf8("/文档/Ünïcødé.txt"), "names outside ASCII");
    // An empty file and an empty folder have no packed data and exist only as entries in the
    // archive.
    writeFile(m_source + "/empty", QByteArray());
    QDir().mkpath(m_source + "/emptyfolder");
    // The target is relative to the folder of the link, so it stays inside the tree wherever that
    // is unpacked.
    QFile::link("libclient.so.1", m_source + "/lib/libclient.so");
    return m_source;
}

void TestQ7z::unpacksArchives_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("openedName"); // the file handed to uncompress

    QTest::newRow("LZMA2") << QStringList { "-m0=LZMA2" } << "p.7z"
                           << "p.7z";
    QTest::newRow("LZMA") << QStringList { "-m0=LZMA" } << "p.7z"
                          << "p.7z";
    QTest::newRow("copy") << QStringList { "-m0=Copy" } << "p.7z"
                          << "p.7z";
    // Each -mb switch binds one output stream of coder 0 to an LZMA coder of its own, for example
    // 0s1 to coder 1. Unpacking has to merge several streams again.
    QTest::newRow("BCJ2") << QStringList { "-m0=BCJ2", "-m1=LZMA", "-m2=LZMA", "-m3=LZMA",
                                           "-mb0s1:1", "-mb0s2:2", "-mb0s3:3" }
                          << "p.7z"
                          << "p.7z";
    QTest::newRow("BCJ") << QStringList { "-m0=BCJ", "-m1=LZMA2" } << "p.7z"
                         << "p.7z";
    QTest::newRow("Delta") << QStringList { "-m0=Delta:4", "-m1=LZMA2" } << "p.7z"
                           << "p.7z";
    QTest::newRow("ARM") << QStringList { "-m0=ARM", "-m1=LZMA2" } << "p.7z"
                         << "p.7z";
    // Only the first volume is handed over; the following ones have to be found beside it.
    QTest::newRow("split volumes") << QStringList { "-v64k" } << "p.7z"
                                   << "p.7z.001";
}

void TestQ7z::unpacksArchives()
{
    QFETCH(QStringList, options);
    QFETCH(QString, archiveName);
    QFETCH(QString, openedName);

    makeSource();
    const QString archive = m_root.filePath(archiveName);
    // -snl stores links as links; without it the archive would hold a second copy of the library
    // and the trees would differ. Packing "." from inside the source keeps the names relative.
    QCOMPARE(
        sevenZip(QStringList { "a", "-snl" } + options + QStringList { archive, "." }, m_source),
        0);
    const QString opened = m_root.filePath(openedName);
    QVERIFY(QFile::exists(opened));

    QVERIFY(Q7z::uncompress(opened, m_target));
    QCOMPARE(tree(m_target), tree(m_source));
    QVERIFY(QFileInfo(m_target + "/emptyfolder").isDir());
    QCOMPARE(DebugCapture::lines().last(),
             QString("===uncommpress success=== \"%1\" \"%2\"").arg(opened, m_target));
}

void TestQ7z::replacesEarlierExtraction()
{
    makeSource();
    const QString archive = m_root.filePath("p.7z");
    QCOMPARE(sevenZip({ "a", "-snl", archive, "." }, m_source), 0);
    QVERIFY(Q7z::uncompress(archive, m_target));
    QVERIFY(writeFile(m_target + "/lib/libclient.so.1", "changed since"));
    QVERIFY(writeFile(m_target + "/extra", "kept"));

    QVERIFY(Q7z::uncompress(archive, m_target));
    // Packed files are restored over changed ones, while a file unknown to the archive stays.
    QMap<QString, QByteArray> expected = tree(m_source);
    expected.insert("extra", "kept");
    QCOMPARE(tree(m_target), expected);
}

void TestQ7z::logsOnlyTheStartForMissingArchive()
{
    const QString archive = m_root.filePath("none.7z");
    QVERIFY(!Q7z::uncompress(archive, m_target));
    // The whole log is compared: a missing archive gets no failure line, unlike an unusable one,
    // and the target folder is not created.
    QCOMPARE(DebugCapture::lines(),
             QStringList { QString("===uncommpressing=== \"%1\" \"%2\"").arg(archive, m_target) });
    QVERIFY(!QFileInfo::exists(m_target));
}

void TestQ7z::failsOnUnusableArchives_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("damage");

    QTest::newRow("not an archive") << QStringList() << "replace";
    QTest::newRow("corrupt data") << QStringList { "-m0=LZMA2" } << "flip";
    QTest::newRow("truncated") << QStringList { "-m0=LZMA2" } << "truncate";
    QTest::newRow("missing volume") << QStringList { "-v64k" } << "drop volume";
    // -mhe=on encrypts the list of names as well, so even that cannot be read; in the next row
    // only the data is encrypted.
    QTest::newRow("encrypted") << QStringList { "-psecret", "-mhe=on" } << QString();
    QTest::newRow("encrypted data only") << QStringList { "-psecret" } << QString();
    // This archive and the zip in the next row are intact: they must fail because of their method
    // or format, not through damage.
    QTest::newRow("unsupported method") << QStringList { "-m0=PPMd" } << QString();
    QTest::newRow("unsupported format") << QStringList { "-tzip" } << QString();
}

void TestQ7z::failsOnUnusableArchives()
{
    QFETCH(QStringList, options);
    QFETCH(QString, damage);

    makeSource();
    const QString archive = m_root.filePath("p.7z");
    QCOMPARE(sevenZip(QStringList { "a" } + options + QStringList { archive, "." }, m_source), 0);
    QString opened = archive;
    if (options.contains("-v64k")) {
        opened = archive + ".001";
        // The first volume still opens, but its continuation is gone. The word "drop volume"
        // matches none of the branches below; the damage is done here.
        QVERIFY(QFile::remove(archive + ".002"));
    }
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (damage == "replace") {
        file.resize(0);
        file.write("this is a text file, not a package\n");
    } else if (damage == "flip") {
        // A third into the file lies packed data, as 7z keeps its main header at the end. Reading
        // moves the position on, hence the second seek, and the XOR with 0xff changes the byte
        // whatever its value.
        file.seek(file.size() / 3);
        char byte = 0;
        file.getChar(&byte);
        file.seek(file.size() / 3);
        file.putChar(char(byte ^ 0xff));
    } else if (damage == "truncate") {
        // Cuts off the end of the file, and with it the header that lists the entries.
        file.resize(file.size() / 2);
    }
    // Writes out buffered changes before the archive is opened again by its path.
    file.close();

    QVERIFY(!Q7z::uncompress(opened, m_target));
    QCOMPARE(DebugCapture::lines().last(),
             QString("===uncommpress faild=== \"%1\" \"%2\"").arg(opened, m_target));
}

void TestQ7z::refusesHostileEntries_data()
{
    QTest::addColumn<QString>("kind");

    // 7zz alone would extract the first two below the target under cleaned names, and would
    // turn the absolute link into one pointing below the target; it refuses relative links
    // that climb out itself.
    QTest::newRow("../x") << "climbing path";
    QTest::newRow("absolute path") << "absolute path";
    QTest::newRow("absolute link") << "absolute link";
    QTest::newRow("climbing link") << "climbing link";
}

void TestQ7z::refusesHostileEntries()
{
    QFETCH(QString, kind);

    const QString outside = m_root.filePath("outside");
    QVERIFY(writeFile(outside + "/victim", "untouched"));
    // Two levels below work, so that while packing "../../x" names work/x and "../../../outside"
    // names the folder with the victim.
    const QString work = m_root.filePath("work/a/b");
    QVERIFY(writeFile(work + "/inside.txt", "fine"));
    const QString archive = m_root.filePath("hostile.7z");
    QStringList arguments { "a", archive, "inside.txt" };
    if (kind == "climbing path") {
        QVERIFY(writeFile(m_root.filePath("work/x"), "escaped"));
        // -spf keeps paths as given; without it 7zz would store a shortened name and the entry
        // would not climb.
        arguments << "-spf"
                  << "../../x";
    } else if (kind == "absolute path") {
        arguments << "-spf" << outside + "/victim";
    } else {
        const QString target = kind == "absolute link" ? outside : "../../../outside";
        QVERIFY(QFile::link(target, work + "/link"));
        // Stores the link itself rather than what it points to.
        arguments << "-snl"
                  << "link";
    }
    // The archive must really have been made; otherwise the refusal below would prove nothing.
    QCOMPARE(sevenZip(arguments, work), 0);

    QVERIFY(!Q7z::uncompress(archive, m_target));
    QCOMPARE(tree(outside), (QMap<QString, QByteArray> { { "victim", "untouched" } }));
    QStringList created = QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A refusal may or may not leave the target folder behind, so it is taken out before the
    // comparison. The remaining names are sorted, as entryList() does by default.
    created.removeAll("target");
    QCOMPARE(created, QStringList({ "hostile.7z", "outside", "work" }));
    // For the two link rows inside.txt may already have been unpacked, so an empty target is not
    // required there.
    if (kind.endsWith("path")) // refused before anything is extracted
        QVERIFY(tree(m_target).isEmpty());
    // No link is left that a later copy of the folder could follow outside.
    const QMap<QString, QByteArray> extracted = tree(m_target);
    // Relies on the "-> " mark that tree() puts before link targets; inside.txt, the only regular
    // file in the link archives, does not begin with it.
    for (auto it = extracted.constBegin(); it != extracted.constEnd(); ++it)
        QVERIFY2(!it.value().startsWith("-> "), qPrintable(it.key()));
}

VUN_TEST_GUILESS_MAIN(TestQ7z)
#include "tst_q7z.moc"
