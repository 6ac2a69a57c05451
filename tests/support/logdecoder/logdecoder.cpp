/*
 * Turns the bytes of a log file into blocks and their lines. decode() walks the file with
 * blockAt(), which checks the structure through wellFormed() and then decodes the content: control
 * text is copied, magic 7 data is deciphered and inflated, magic 9 data is only inflated.
 * Structural failure makes decode() search for the next plausible block and record the gap as
 * damage, while a content failure stays in the block's error and the walk goes on. The checks on
 * DecodedLog then work from those two records.
 */
#include "logdecoder.h"

#include <cstring>
#include <secp256k1.h>
#include <secp256k1_ecdh.h>
#include <zlib.h>

namespace {

// Magic 1 byte, sequence 2, begin and end hour 1 each, data length 4, public key 64: 73 in all.
// LogBlock::size() repeats this number, so both must change together.
constexpr qint64 kHeader = 73;
constexpr quint32 kDelta = 0x9E3779B9;

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void storeLe32(uchar *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(v >> (8 * i));
}

// Passed to secp256k1_ecdh in place of its default hash, so the secret is the bare 32-byte x
// coordinate of the shared point. Returning 1 reports success.
int copyX(unsigned char *out, const unsigned char *x, const unsigned char *, void *)
{
    std::memcpy(out, x, 32);
    return 1;
}

const secp256k1_context *context()
{
    static secp256k1_context *ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    return ctx;
}

// The structure of a block: header fields in range, data inside the file, end magic 0.
bool wellFormed(const QByteArray &file, qint64 offset, LogBlock *block)
{
    // The extra byte is the end magic, so the smallest block, one without data, takes 74 bytes.
    if (offset < 0 || offset + kHeader + 1 > file.size())
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(file.constData()) + offset;
    const int magic = p[0];
    if (magic < 6 || magic > 9 || p[3] > 23 || p[4] > 23)
        return false;
    const quint16 sequence = quint16(p[1] | p[2] << 8);
    // Line blocks count from 1; control blocks carry 0.
    if ((magic == 7 || magic == 9) != (sequence != 0))
        return false;
    const quint32 length = le32(p + 5);
    // The size test must come first, as it keeps the read of the end magic inside the file.
    // Widening to qint64 stops a length near the 32-bit limit from wrapping round to a small sum.
    if (offset + kHeader + qint64(length) + 1 > file.size() || p[kHeader + length] != 0)
        return false;
    // Filled in only after every check has passed, so a failed call leaves the caller's block as
    // it was.
    block->offset = offset;
    block->magic = magic;
    block->sequence = sequence;
    block->beginHour = p[3];
    block->endHour = p[4];
    block->dataLength = length;
    block->publicKey = file.mid(offset + 9, 64);
    block->data = file.mid(offset + kHeader, length);
    return true;
}

} // namespace

QList<QByteArray> LogBlock::lines() const
{
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped. Only one such piece
    // goes, so a blank last line survives, and empty text gives an empty list.
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

bool DecodedLog::clean() const
{
    if (!damage.isEmpty())
        return false;
    for (const LogBlock &block : blocks) {
        if (!block.error.isEmpty())
            return false;
    }
    return true;
}

QList<QByteArray> DecodedLog::lines() const
{
    QList<QByteArray> result;
    for (const LogBlock &block : blocks)
        result += block.lines();
    return result;
}

QString checkNumberedLines(const DecodedLog &log, const QByteArray &word, int count)
{
    int expected = 1;
    for (const QByteArray &line : log.lines()) {
        const int at = line.lastIndexOf("][" + word + ' ');
        if (at < 0)
            continue;
        // Skips "][", the word and the space: with the word "line" the number starts 2 + 4 + 1 = 7
        // bytes after the match.
        const int number = line.mid(at + word.size() + 3).toInt();
        if (number != expected)
            return QStringLiteral("%1 %2 where %1 %3 belongs")
                .arg(QString(word))
                .arg(number)
                .arg(expected);
        ++expected;
    }
    // After a full run of 3 lines expected stands at 4, which is count + 1.
    return expected == count + 1 ? QString()
                                 : QStringLiteral("%1 %2 missing").arg(QString(word)).arg(expected);
}

LogDecoder::LogDecoder(const QByteArray &privateKeyHex)
    : m_privateKey(QByteArray::fromHex(privateKeyHex))
{
}

// The stored key lacks the 0x04 prefix that marks an uncompressed point, so it is put back before
// parsing. The cipher key is the first 16 of the 32 secret bytes. An empty result means a key of
// the wrong size, an absent private key included, or a point that is not on the curve.
QByteArray LogDecoder::cipherKey(const QByteArray &blockPublicKey) const
{
    if (m_privateKey.size() != 32 || blockPublicKey.size() != 64)
        return QByteArray();
    const QByteArray serialized = QByteArray(1, '\x04') + blockPublicKey;
    secp256k1_pubkey point;
    if (!secp256k1_ec_pubkey_parse(context(), &point,
                                   reinterpret_cast<const uchar *>(serialized.constData()),
                                   size_t(serialized.size())))
        return QByteArray();
    uchar secret[32];
    if (!secp256k1_ecdh(context(), secret, &point,
                        reinterpret_cast<const uchar *>(m_privateKey.constData()), copyX, nullptr))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(secret), 16);
}

// Needs a cipher key of at least 16 bytes, since four words are read from it unchecked. A tail
// shorter than 8 bytes stays as stored: of 20 bytes, 16 are deciphered and 4 left alone.
void LogDecoder::decipher(QByteArray &data, const QByteArray &cipherKey)
{
    const uchar *k = reinterpret_cast<const uchar *>(cipherKey.constData());
    const quint32 key[4] = { le32(k), le32(k + 4), le32(k + 8), le32(k + 12) };
    uchar *p = reinterpret_cast<uchar *>(data.data());
    for (qint64 offset = 0; offset + 8 <= data.size(); offset += 8) {
        quint32 v0 = le32(p + offset);
        quint32 v1 = le32(p + offset + 4);
        // Decryption runs the rounds backwards, so sum starts at its final encryption value,
        // 0xE3779B90 after wrapping to 32 bits, and is back at 0 after 16 cycles.
        quint32 sum = kDelta * 16;
        for (int i = 0; i < 16; ++i) {
            v1 -= ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
            v0 -= ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
            sum -= kDelta;
        }
        storeLe32(p + offset, v0);
        storeLe32(p + offset + 4, v1);
    }
}

QByteArray LogDecoder::inflateRaw(const QByteArray &data, QString *error)
{
    z_stream stream {};
    // Negative window bits tell zlib to expect raw deflate data, with no header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        *error = QStringLiteral("inflateInit2 failed");
        return QByteArray();
    }
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_SYNC_FLUSH);
        out.append(chunk, int(sizeof chunk - stream.avail_out));
        // All input is used and output room is left, so nothing more can come: the stream ended
        // without a final block. If the output filled the chunk exactly, another round runs and
        // may return Z_BUF_ERROR with no input left, which is accepted below.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break;
    }
    if (result != Z_OK && result != Z_STREAM_END
        && !(result == Z_BUF_ERROR && stream.avail_in == 0))
        *error = QStringLiteral("inflate: %1").arg(result);
    else if (stream.avail_in != 0 && result != Z_STREAM_END)
        *error = QStringLiteral("inflate left %1 bytes").arg(stream.avail_in);
    inflateEnd(&stream);
    return out;
}

// False means only that no block starts here. A block whose content cannot be decoded still
// returns true, with the reason in its error, so that decode() can step over it by its size.
bool LogDecoder::blockAt(const QByteArray &file, qint64 offset, LogBlock *block) const
{
    if (!wellFormed(file, offset, block))
        return false;
    block->error.clear();
    block->text.clear();
    if (block->isControlBlock()) {
        block->text = block->data;
        return true;
    }
    // Deciphering works in place, so it gets its own copy and block->data keeps the stored bytes.
    QByteArray stream = block->data;
    if (block->magic == 7) {
        const QByteArray key = cipherKey(block->publicKey);
        if (key.isEmpty()) {
            block->error = QStringLiteral("no cipher key for the block");
            return true;
        }
        decipher(stream, key);
    }
    block->text = inflateRaw(stream, &block->error);
    return true;
}

DecodedLog LogDecoder::decode(const QByteArray &file) const
{
    DecodedLog log;
    log.size = file.size();
    qint64 offset = 0;
    while (offset < file.size()) {
        LogBlock block;
        if (blockAt(file, offset, &block)) {
            log.blocks.append(block);
            offset += block.size();
            continue;
        }
        // Resume where a block starts that is followed by another block or the end of file.
        qint64 next = offset + 1;
        // Asking for a second block or the file's end behind the candidate makes a chance match
        // inside damaged data less likely. Without any match next reaches the file size, and the
        // whole rest becomes one damage entry.
        for (; next < file.size(); ++next) {
            LogBlock candidate;
            LogBlock following;
            if (wellFormed(file, next, &candidate)
                && (next + candidate.size() == file.size()
                    || wellFormed(file, next + candidate.size(), &following)))
                break;
        }
        log.damage.append({ offset, next - offset });
        offset = next;
    }
    return log;
}
