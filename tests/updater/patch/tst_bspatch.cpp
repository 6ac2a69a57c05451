/*
 * Checks bspatch, which rebuilds a new file from an old file and a BSDIFF40 patch, and
 * readPatchInteger, which decodes the numbers of that format. Ordinary patches come from the
 * external bsdiff tool; damaged and unusual ones are put together by makePatch from control
 * triples, diff bytes and extra bytes. The tests write "old" and "patch" into one shared temporary
 * folder, call bspatch, expect 0 for success or 1 for failure, and mostly compare "out" as well.
 * Nothing cleans the folder between tests, so a file stays until a test overwrites or removes it.
 */
#include "bspatch.h"
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <bzlib.h>

namespace {

// One control step: add x diff bytes to old bytes, copy y extra bytes, then move the old position
// by z, which may be negative.
struct Triple
{
    qint64 x, y, z;
};

// One integer of the format: the magnitude little-endian in 8 bytes, the sign in bit 63.
QByteArray patchInteger(qint64 value)
{
    // The sign is taken off first and put back as a bit: -5 becomes 05 00 00 00 00 00 00 80, not
    // two's complement.
    quint64 magnitude = value < 0 ? quint64(-value) : quint64(value);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i, magnitude >>= 8)
        bytes[i] = char(magnitude & 0xff);
    if (value < 0)
        bytes[7] = char(bytes[7] | 0x80);
    return bytes;
}

QByteArray bzip2(const QByteArray &data)
{
    // Data that does not compress grows a little; one percent plus 600 bytes is the room bzip2
    // asks for. Empty input still yields a complete, non-empty stream.
    QByteArray out(data.size() + data.size() / 100 + 600, '\0');
    // Holds the capacity going in and the number of bytes written coming out.
    unsigned int length = out.size();
    QByteArray input = data;
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, input.data(), input.size(), 9, 0, 0) != BZ_OK)
        return QByteArray();
    out.resize(int(length));
    return out;
}

// A patch written by hand: the header values can be given raw to break them.
QByteArray makePatch(const QByteArray &controlData, const QByteArray &diff, const QByteArray &extra,
                     const QByteArray &newSize)
{
    // The header stores compressed lengths, so the blocks have to be compressed before it can be
    // written.
    const QByteArray control = bzip2(controlData);
    const QByteArray diffBlock = bzip2(diff);
    // The header takes 32 bytes: magic in 0 to 7, control length in 8 to 15, diff length in 16 to
    // 23, new size in 24 to 31. The extra block has no stored length and runs to the end of the
    // file. The rows below alter bytes by these offsets.
    return "BSDIFF40" + patchInteger(control.size()) + patchInteger(diffBlock.size()) + newSize
        + control + diffBlock + bzip2(extra);
}

QByteArray controlOf(const QList<Triple> &triples)
{
    QByteArray data;
    for (const Triple &t : triples)
        data += patchInteger(t.x) + patchInteger(t.y) + patchInteger(t.z);
    return data;
}

// The file is closed on return, so bspatch sees all of the data. Missing folders are not created.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The marker keeps a missing file apart from an empty one, which createsEmptyNewFile depends on.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray randomBytes(int size, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// An old build and a new one: shared stretches moved, changed, inserted and removed.
QPair<QByteArray, QByteArray> binaryPair()
{
    const QByteArray a = randomBytes(40000, 1), b = randomBytes(30000, 2), c = randomBytes(5000, 3);
    QByteArray changed = b;
    // Sparse changes leave the stretch similar enough to be stored as differences instead of new
    // bytes.
    for (int i = 0; i < changed.size(); i += 97)
        changed[i] = char(changed[i] + 1);
    // The old file is a, b, c. The new one starts with the changed b, adds 3000 fresh bytes and
    // ends with half of a, so reusing a means moving backwards in the old file; c is dropped.
    return { a + b + c, changed + randomBytes(3000, 4) + a.left(20000) };
}

} // namespace

class TestBspatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void appliesRealPatches_data();
    void appliesRealPatches();
    void refusesBrokenPatches_data();
    void refusesBrokenPatches();
    void addsOnlyOldBytesInsideTheOldFile();
    void createsEmptyNewFile();
    void failsOnUnusableFiles();
    void readsPatchIntegers_data();
    void readsPatchIntegers();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestBspatch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable("bsdiff").isEmpty())
        QSKIP("bsdiff is not installed");
}

void TestBspatch::appliesRealPatches_data()
{
    QTest::addColumn<QByteArray>("oldData");
    QTest::addColumn<QByteArray>("newData");

    const auto pair = binaryPair();
    QTest::newRow("binary pair") << pair.first << pair.second;
    QTest::newRow("identical") << pair.first << pair.first;
}

void TestBspatch::appliesRealPatches()
{
    QFETCH(QByteArray, oldData);
    QFETCH(QByteArray, newData);

    QVERIFY(writeFile(path("old"), oldData));
    QVERIFY(writeFile(path("new"), newData));
    QCOMPARE(QProcess::execute("bsdiff", { path("old"), path("new"), path("patch") }), 0);
    // The previous row's output must not pass for this one's.
    QFile::remove(path("out"));

    QCOMPARE(bspatch(QFile::encodeName(path("old")), QFile::encodeName(path("out")),
                     QFile::encodeName(path("patch"))),
             0);
    QCOMPARE(readFile(path("out")), newData);
}

void TestBspatch::refusesBrokenPatches_data()
{
    QTest::addColumn<QByteArray>("patch");

    // A valid patch of "hello" into "help!": the rows break one thing each.
    const QByteArray control = controlOf({ { 3, 2, 0 } });
    // The length is given because the bytes are zeros and a plain C string would end at the first.
    // Three zeros added to "hel" leave it as it is, then "p!" follows, which makes "help!".
    const QByteArray diff("\0\0\0", 3), extra("p!");
    const QByteArray valid = makePatch(control, diff, extra, patchInteger(5));

    QTest::newRow("fewer than 32 bytes") << valid.left(31);
    QByteArray magic = valid;
    magic[7] = '1';
    QTest::newRow("wrong magic") << magic;
    QByteArray signedControl = valid;
    // Byte 15 is the top byte of the control length, so this turns the length negative.
    signedControl[15] = char(0x80);
    QTest::newRow("sign bit on the control length") << signedControl;
    QByteArray signedSize = valid;
    signedSize[31] = char(0x80);
    QTest::newRow("sign bit on the new size") << signedSize;
    QByteArray hugeSize = valid;
    // Byte 28 adds 2^32 to the size. Cut to 32 bits it would read as the correct 5, so the upper
    // bytes have to be checked.
    hugeSize[28] = 1;
    QTest::newRow("new size beyond 32 bits") << hugeSize;
    QByteArray sizeBit31 = valid;
    // Sets bit 31, which makes a signed 32-bit size negative.
    sizeBit31[27] = char(0x80);
    QTest::newRow("new size of 2^31") << sizeBit31;
    // Six diff bytes are supplied, so the only thing wrong is that x exceeds the new size of 5.
    // The next row does the same for y: 3 + 3 is 6, with enough extra bytes.
    QTest::newRow("x past the new size") << makePatch(
        controlOf({ { 6, 0, 0 } }), QByteArray(6, '\0'), QByteArray(), patchInteger(5));
    QTest::newRow("y past the new size")
        << makePatch(controlOf({ { 3, 3, 0 } }), diff, "p!!", patchInteger(5));
    QTest::newRow("negative x") << makePatch(controlOf({ { -1, 5, 0 } }), diff, extra,
                                             patchInteger(5));
    // The low 32 bits of x are 3, so cutting the value short would turn this back into the valid
    // patch. The z of the next row hides in the same way: its low 32 bits are 0.
    QTest::newRow("x beyond 32 bits")
        << makePatch(controlOf({ { 3 + (qint64(1) << 32), 2, 0 } }), diff, extra, patchInteger(5));
    QTest::newRow("z beyond 32 bits") << makePatch(
        controlOf({ { 3, 0, qint64(1) << 40 }, { 0, 2, 0 } }), diff, extra, patchInteger(5));
    // 16 of the triple's 24 bytes: x and y are there, z is missing.
    QTest::newRow("control stream ends mid-triple")
        << makePatch(control.left(16), diff, extra, patchInteger(5));
    // The triple yields 5 bytes but the header promises 6, so another triple is needed and the
    // stream has none.
    QTest::newRow("control stream ends before the new size")
        << makePatch(control, diff, extra, patchInteger(6));
    QTest::newRow("diff block too short")
        << makePatch(control, diff.left(2), extra, patchInteger(5));
    QByteArray corrupt = valid;
    // The fifth byte from the end lies in the trailer of the last bzip2 stream, which holds its
    // end mark and checksum.
    corrupt[corrupt.size() - 5] = char(corrupt[corrupt.size() - 5] ^ 0x55);
    QTest::newRow("corrupt extra block") << corrupt;
    QTest::newRow("header only") << valid.left(32);
}

void TestBspatch::refusesBrokenPatches()
{
    QFETCH(QByteArray, patch);

    QVERIFY(writeFile(path("old"), "hello"));
    QVERIFY(writeFile(path("patch"), patch));
    QFile::remove(path("out"));
    QCOMPARE(bspatch(QFile::encodeName(path("old")), QFile::encodeName(path("out")),
                     QFile::encodeName(path("patch"))),
             1);
}

void TestBspatch::addsOnlyOldBytesInsideTheOldFile()
{
    // Old "ABC". The first triple moves the old position to -2 and copies nothing; the second
    // adds over positions -2..3, of which only 0..2 exist.
    QVERIFY(writeFile(path("old"), "ABC"));
    // Positions -2 and -1 lie before the old file, so 10 and 11 pass unchanged. Positions 0 to 2
    // turn "ABC" into "BCD" by adding 1, position 3 is past the end and leaves 12, and "!" comes
    // from the extra block.
    const QByteArray diff("\x10\x11\x01\x01\x01\x12", 6);
    QVERIFY(
        writeFile(path("patch"),
                  makePatch(controlOf({ { 0, 0, -2 }, { 6, 1, 0 } }), diff, "!", patchInteger(7))));
    QFile::remove(path("out"));
    QCOMPARE(bspatch(QFile::encodeName(path("old")), QFile::encodeName(path("out")),
                     QFile::encodeName(path("patch"))),
             0);
    // The literal is split because a hex escape takes every hex digit that follows, and B, C and D
    // are hex digits.
    QCOMPARE(readFile(path("out")),
             QByteArray("\x10\x11"
                        "BCD\x12!",
                        7));
}

void TestBspatch::createsEmptyNewFile()
{
    // bsdiff cannot read an empty file, so this patch is made by hand.
    QVERIFY(writeFile(path("old"), "hello"));
    QVERIFY(writeFile(path("patch"), makePatch({}, {}, {}, patchInteger(0))));
    // Old content must be truncated away, even though no byte is written in its place.
    QVERIFY(writeFile(path("out"), "left over"));
    QCOMPARE(bspatch(QFile::encodeName(path("old")), QFile::encodeName(path("out")),
                     QFile::encodeName(path("patch"))),
             0);
    QCOMPARE(readFile(path("out")), QByteArray());
}

void TestBspatch::failsOnUnusableFiles()
{
    QVERIFY(writeFile(path("old"), "hello"));
    // Adds five zeros to "hello", so the new file is a plain copy.
    QVERIFY(
        writeFile(path("patch"),
                  makePatch(controlOf({ { 5, 0, 0 } }), QByteArray(5, '\0'), {}, patchInteger(5))));
    const QByteArray old = QFile::encodeName(path("old"));
    const QByteArray patch = QFile::encodeName(path("patch"));
    QCOMPARE(bspatch(QFile::encodeName(path("none")), QFile::encodeName(path("out")), patch), 1);
    QCOMPARE(bspatch(old, QFile::encodeName(path("no/folder/out")), patch), 1);
    QCOMPARE(bspatch(old, QFile::encodeName(path("out")), QFile::encodeName(path("none"))), 1);
    // The same patch now works, which shows that the three failures came from the paths alone.
    QCOMPARE(bspatch(old, QFile::encodeName(path("out")), patch), 0);
    QCOMPARE(readFile(path("out")), QByteArray("hello"));
}

void TestBspatch::readsPatchIntegers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << QByteArray(8, '\0') << 0;
    QTest::newRow("little-endian") << QByteArray("\x01\x02\x03\x04\0\0\0\0", 8) << 0x04030201;
    QTest::newRow("negative") << QByteArray("\x05\0\0\0\0\0\0\x80", 8) << -5;
    // Bytes 4 to 7 contribute nothing but the sign bit. The refusal of oversized values in
    // refusesBrokenPatches therefore cannot rest on this return value.
    QTest::newRow("upper bytes ignored") << QByteArray("\x07\0\0\0\x01\x02\x03\x04", 8) << 7;
    // The low four bytes are taken as a signed 32-bit number, so a magnitude of 0xffffffff comes
    // out as -1 without any sign bit.
    QTest::newRow("magnitude as signed") << QByteArray("\xff\xff\xff\xff\0\0\0\0", 8) << -1;
}

void TestBspatch::readsPatchIntegers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, value);
    QCOMPARE(readPatchInteger(reinterpret_cast<const unsigned char *>(bytes.constData())), value);
}

VUN_TEST_GUILESS_MAIN(TestBspatch)
#include "tst_bspatch.moc"
