// The block format of the log writer: headers, key handling, the plain tail of the cipher,
// sequence numbers, block hours, and what a decoder reads back.

#include "logblockbuffer.h"
#include "logclock.h"
#include "logdecoder.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>
#include <vector>
#include <zlib.h>

namespace {

// 150 KiB (150 * 1024). Each buffer under test works directly on a vector of this size, so the
// tests can read the stored bytes while the block is still open.
constexpr size_t kMemory = 153600;

// fixedTime takes no arguments, so a test moves the clock by assigning this before the call that
// reads it.
LogClock::Time g_fixedTime;
LogClock::Time fixedTime()
{
    return g_fixedTime;
}

// Seconds since the epoch of a local wall-clock time, so that the hour asked for is the hour in
// whatever time zone the test runs.
int64_t localSeconds(int year, int month, int day, int hour, int minute)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // Lets mktime find out whether daylight saving applies; the 0 left by the initialiser would
    // claim standard time and shift summer dates by an hour.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// The sizes a fresh raw deflate stream (level 9, memory level 9) gives each line with a sync
// flush: what the buffer stores for them.
QList<int> compressedSizes(const QList<QByteArray> &lines, QByteArray *stream = nullptr)
{
    z_stream z {};
    // Negative window bits leave out the zlib header and trailer, whose bytes would otherwise be
    // counted in the sizes.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QList<int> sizes;
    // One stream runs through all lines, so a line may refer back to earlier ones and its size
    // depends on what came before it.
    for (const QByteArray &line : lines) {
        uchar out[4096];
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(line.constData()));
        z.avail_in = uInt(line.size());
        z.next_out = out;
        z.avail_out = sizeof out;
        // A sync flush pushes out everything pending, up to a byte boundary, and ends with the
        // four bytes 00 00 ff ff; each size includes them. One call is enough only while a line's
        // output fits into out.
        deflate(&z, Z_SYNC_FLUSH);
        sizes.append(int(sizeof out - z.avail_out));
        if (stream)
            stream->append(reinterpret_cast<char *>(out), sizes.last());
    }
    deflateEnd(&z);
    return sizes;
}

QByteArray bytes(const std::vector<uint8_t> &memory, size_t from, size_t length)
{
    return QByteArray(reinterpret_cast<const char *>(memory.data() + from), int(length));
}

// The buffer's own takeOut appends to the string it is given, which is how linesDecodeBack gathers
// several blocks in one. It also clears the block, so anything to be compared with the memory must
// be read first.
QByteArray takeOut(LogBlockBuffer &buffer)
{
    std::string out;
    buffer.takeOut(out);
    return QByteArray(out.data(), int(out.size()));
}

// What a process killed at one step of a write leaves: the memory as it stands there.
int g_stopAt = -1;
int g_steps = 0;
std::vector<uint8_t> g_left;
void stopAtStep(const uint8_t *memory, size_t size)
{
    // Steps count from 0. The write is not interrupted: it runs to its end, and only the copy made
    // here shows the memory as a kill would leave it.
    if (g_steps++ == g_stopAt)
        g_left.assign(memory, memory + size);
}

} // namespace

// Each test brings its own memory and buffer; the clock source and the step function are
// process-wide and have to be put back.
class TestLogBlock : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and data row, also when a failed check has returned early, so a fixed
    // clock cannot leak into the next test.
    void cleanup() { LogClock::setSource(nullptr); }

    void keyText_data();
    void keyText();
    void linesDecodeBack();
    void tailStaysPlain();
    void killedWhileEncipheringKeepsPreviousLine_data();
    void killedWhileEncipheringKeepsPreviousLine();
    void sequenceWrapsToOne();
    void hoursAcrossMidnight();
    void earlierBlockIsTakenOverWhole();
    void emptyBlockGivesNothing();
};

void TestLogBlock::keyText_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("lineMagic");
    QTest::addColumn<int>("plainMagic");

    const QByteArray key(kTestLogPublicKey);
    // The length stays right, so this row fails on the digit alone.
    QByteArray withG = key;
    withG[40] = 'g';
    QTest::newRow("128 hex") << key << 7 << 6;
    QTest::newRow("upper case") << key.toUpper() << 7 << 6;
    QTest::newRow("127") << key.left(127) << 9 << 8;
    QTest::newRow("129") << key + "0" << 9 << 8;
    QTest::newRow("a g") << withG << 9 << 8;
    QTest::newRow("empty") << QByteArray() << 9 << 8;
    // 128 hexadecimal digits that are no point of the curve: no agreement, no encryption.
    QTest::newRow("not on the curve") << QByteArray(128, 'f') << 9 << 8;
}

// Whatever the key, the line must come back: a key that cannot be used changes the first byte of
// the blocks but loses no text.
void TestLogBlock::keyText()
{
    QFETCH(QByteArray, key);
    QFETCH(int, lineMagic);
    QFETCH(int, plainMagic);

    std::vector<uint8_t> memory(kMemory);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, key.constData());
    QVERIFY(buffer.write("hello\n", 6));
    QCOMPARE(int(memory[0]), lineMagic);

    std::string plain;
    buffer.makePlainBlock("note\n", 5, plain);
    QCOMPARE(int(uint8_t(plain[0])), plainMagic);
    // 73 bytes of header and one closing byte surround the text: 5 + 74 = 79.
    QCOMPARE(int(plain.size()), 5 + 74);

    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(takeOut(buffer));
    QVERIFY(log.clean());
    QCOMPARE(log.lines(), QList<QByteArray> { "hello" });
}

void TestLogBlock::linesDecodeBack()
{
    std::vector<uint8_t> memory(kMemory);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    QList<QByteArray> expected;
    for (int i = 0; i < 500; ++i) {
        // The run of 0 to 36 x makes the compressed lengths differ, so lines end at varying places
        // within a cipher group.
        const QByteArray line = "line " + QByteArray::number(i) + " " + QByteArray(i % 37, 'x');
        QVERIFY(buffer.write((line + '\n').constData(), size_t(line.size() + 1)));
        expected.append(line);
    }
    // Every line decodes at any point while the block grows: the stored length only ever
    // covers finished lines.
    const QByteArray stored = bytes(memory, 0, buffer.contentLength()) + QByteArray(1, '\0');
    // The memory has no closing zero byte while the block is open, so one was added above. This
    // must come before takeOut, which empties the memory.
    const DecodedLog partial = LogDecoder(kTestLogPrivateKey).decode(stored);
    QVERIFY(partial.clean());

    std::string file;
    buffer.takeOut(file);
    buffer.makePlainBlock("between\n", 8, file);
    QVERIFY(buffer.write("next block\n", 11));
    buffer.takeOut(file);

    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(QByteArray(file.data(), int(file.size())));
    QVERIFY(log.clean());
    QCOMPARE(log.blocks.size(), 3);
    // The plain block between the two takes no number from the line blocks' sequence.
    QCOMPARE(log.blocks.at(2).sequence, quint16(log.blocks.at(0).sequence + 1));
    QVERIFY(log.blocks.at(0).publicKey == log.blocks.at(2).publicKey);
    QCOMPARE(log.blocks.at(0).lines(), expected);
    QCOMPARE(log.blocks.at(1).text, QByteArray("between\n"));
    QCOMPARE(log.blocks.at(2).lines(), QList<QByteArray> { "next block" });
    QCOMPARE(partial.blocks.first().lines(), expected);
}

void TestLogBlock::tailStaysPlain()
{
    // A first line of 13 compressed bytes leaves a plain tail of 5; a second line of 13
    // bytes completes two groups of 8 and leaves 2 plain bytes.
    QByteArray first;
    QByteArray second;
    const QByteArray letters = "abcdefghijklmnopqrstuvwxyz";
    // The compressed size depends on zlib, so a prefix that gives exactly 13 bytes is searched
    // for, not assumed.
    for (int n = 1; n <= letters.size() && first.isEmpty(); ++n) {
        if (compressedSizes({ letters.left(n) }).first() == 13)
            first = letters.left(n);
    }
    QVERIFY(!first.isEmpty());
    const QByteArray backwards = "zyxwvutsrqponmlkjihgfedcba";
    for (int n = 1; n <= backwards.size() && second.isEmpty(); ++n) {
        const QByteArray candidate = backwards.left(n);
        // Measured behind the first line, because the buffer compresses both in one stream.
        if (compressedSizes({ first, candidate }).last() == 13)
            second = candidate;
    }
    QVERIFY(!second.isEmpty());
    QByteArray stream;
    compressedSizes({ first, second }, &stream);

    std::vector<uint8_t> memory(kMemory);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    QVERIFY(buffer.write(first.constData(), size_t(first.size())));
    QVERIFY(buffer.write(second.constData(), size_t(second.size())));
    // 13 + 13 = 26 bytes, which is three groups of 8 and a tail of 2.
    QCOMPARE(LogCrypt::dataLength(memory.data()), 26u);

    const LogDecoder decoder(kTestLogPrivateKey);
    // The 64 bytes from offset 9 are the public key in the header; they end at 73, where the data
    // begins.
    const QByteArray key = decoder.cipherKey(bytes(memory, 9, 64));
    QVERIFY(!key.isEmpty());
    QByteArray groups = bytes(memory, 73, 24);
    QVERIFY(groups != stream.left(24));
    LogDecoder::decipher(groups, key);
    QCOMPARE(groups, stream.left(24));
    QCOMPARE(bytes(memory, 73 + 24, 2), stream.mid(24, 2));

    const QByteArray block = takeOut(buffer);
    // Taking the block out adds only the closing byte, 73 + 26 + 1 = 100, and leaves the tail of 2
    // as it was.
    QCOMPARE(block.size(), 73 + 26 + 1);
    QCOMPARE(block.mid(73 + 24, 2), stream.mid(24, 2));
    QCOMPARE(block.at(block.size() - 1), '\0');
}

void TestLogBlock::killedWhileEncipheringKeepsPreviousLine_data()
{
    // The steps of a line that enciphers the plain tail of the line before it.
    QTest::addColumn<int>("step");
    // Up to step 3 recovery must give back exactly the earlier lines; from step 4 the new line
    // belongs to the block too.
    QTest::addColumn<bool>("newLineStays");
    QTest::newRow("tail copied") << 0 << false;
    QTest::newRow("copy marked valid") << 1 << false;
    QTest::newRow("length at the boundary") << 2 << false;
    QTest::newRow("tail enciphered") << 3 << false;
    QTest::newRow("length at the new end") << 4 << true;
}

void TestLogBlock::killedWhileEncipheringKeepsPreviousLine()
{
    QFETCH(int, step);
    QFETCH(bool, newLineStays);
    std::vector<uint8_t> memory(kMemory);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    // A plain tail of 7 bytes reaches back past the sync-flush marker into the line's own
    // codes: cut there, the line is short of its last characters.
    QList<QByteArray> lines;
    // Writes lines until 7 bytes are left over, the longest tail a group of 8 allows. The flush
    // marker takes 4 of them, so 3 belong to the last line's codes.
    for (int n = 1; LogCrypt::dataLength(memory.data()) % LogCrypt::kGroupLength != 7; ++n) {
        // Ends the search with a failure if no line ever leaves such a tail.
        QVERIFY(n < 200);
        lines.append("returned line " + QByteArray(n % 40, 'r') + " " + QByteArray::number(n));
        QVERIFY(buffer.write((lines.last() + '\n').constData(), size_t(lines.last().size() + 1)));
    }
    const QByteArray next = "line cut short by the kill 7654321";

    g_stopAt = step;
    g_steps = 0;
    g_left.clear();
    LogBlockBuffer::setStepFunction(stopAtStep);
    const bool written = buffer.write((next + '\n').constData(), size_t(next.size() + 1));
    // Removed before any check, since a failing QVERIFY returns at once and would leave the
    // function installed for later tests.
    LogBlockBuffer::setStepFunction(nullptr);
    QVERIFY(written);
    // The copy stays empty when the write makes fewer steps than asked for.
    QVERIFY2(g_left.size() == kMemory, "the write never reached the step");

    // The next start takes the block over from the memory the killed process left.
    LogBlockBuffer recovered(g_left.data(), g_left.size(), true, kTestLogPublicKey);
    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(takeOut(recovered));
    QVERIFY(log.clean());
    QCOMPARE(log.blocks.size(), 1);
    if (newLineStays)
        lines.append(next);
    QCOMPARE(log.lines(), lines);
}

void TestLogBlock::sequenceWrapsToOne()
{
    LogCrypt crypt("");
    uint8_t header[LogCrypt::kHeaderLength];
    quint16 previous = 0;
    bool wrapped = false;
    // The first number is not fixed, so the loop covers a full cycle: starting at 1, header 65535
    // carries 65535 and the next one carries 1.
    for (int i = 0; i <= 65536 && !wrapped; ++i) {
        crypt.writeLineBlockHeader(header, true, 0);
        // The number is stored low byte first.
        const quint16 sequence = quint16(header[1] | header[2] << 8);
        QVERIFY(sequence != 0);
        if (i > 0 && previous == 65535) {
            QCOMPARE(sequence, quint16(1));
            wrapped = true;
        } else if (i > 0) {
            QCOMPARE(sequence, quint16(previous + 1));
        }
        previous = sequence;
    }
    QVERIFY(wrapped);
    // A header written with false carries 0, the value the numbered ones skip.
    crypt.writeLineBlockHeader(header, false, 0);
    QCOMPARE(int(header[1] | header[2] << 8), 0);
}

void TestLogBlock::hoursAcrossMidnight()
{
    LogClock::setSource(fixedTime);
    g_fixedTime = { localSeconds(2020, 1, 15, 23, 59), 0 };
    std::vector<uint8_t> memory(kMemory);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    QVERIFY(buffer.write("late\n", 5));
    g_fixedTime = { localSeconds(2020, 1, 16, 0, 1), 0 };
    const QByteArray block = takeOut(buffer);
    // Byte 3 holds the hour of the first write and byte 4 the hour at which the block was taken
    // out.
    QCOMPARE(int(uchar(block.at(3))), 23);
    QCOMPARE(int(uchar(block.at(4))), 0);
}

void TestLogBlock::earlierBlockIsTakenOverWhole()
{
    std::vector<uint8_t> memory(kMemory);
    size_t length = 0;
    {
        LogBlockBuffer crashed(memory.data(), memory.size(), true, kTestLogPublicKey);
        QVERIFY(crashed.write("left behind\n", 12));
        length = crashed.contentLength();
    } // a process that ends here without taking its block out
    const QByteArray left = bytes(memory, 0, length);

    LogBlockBuffer next(memory.data(), memory.size(), true, kTestLogPublicKey);
    // The constructor finds the block in the memory and adopts it, header included.
    QCOMPARE(next.contentLength(), length);
    QVERIFY(!next.write("more\n", 5)); // an earlier process's block is only taken out
    const QByteArray block = takeOut(next);
    // Byte 4, the end hour, is left out of the comparison: the hour may change between the two
    // buffers.
    QCOMPARE(block.left(4), left.left(4));
    QCOMPARE(block.mid(5, int(length) - 5), left.mid(5));
    QCOMPARE(LogDecoder(kTestLogPrivateKey).decode(block).lines(),
             QList<QByteArray> { "left behind" });
    // With the memory zeroed, a further start cannot find the same block and log it twice.
    QVERIFY(std::all_of(memory.begin(), memory.end(), [](uint8_t b) { return b == 0; }));
}

void TestLogBlock::emptyBlockGivesNothing()
{
    std::vector<uint8_t> memory(kMemory, 0xAB); // stale bytes that form no header
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    // Bytes that form no header count as no block, and taking out then gives nothing at all, not
    // even a header.
    QCOMPARE(buffer.contentLength(), size_t(0));
    QVERIFY(takeOut(buffer).isEmpty());
    QVERIFY(!buffer.write("", 0));
}

VUN_TEST_GUILESS_MAIN(TestLogBlock)
#include "tst_logblock.moc"
