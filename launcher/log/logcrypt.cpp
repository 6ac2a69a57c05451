/*
 * Writes the headers and tails of log blocks and enciphers their data. The constructor makes a key
 * pair of its own, agrees on a secret with the given public key and keeps part of it as the cipher
 * key. Its own public key goes into the headers, so that the holder of the other private key can
 * derive the same secret. If a step fails, the object still builds blocks, but encrypt leaves
 * their data as it is. The static functions work on raw header bytes and need no key.
 */
#include "logcrypt.h"

#include "platform.h"

#include <atomic>
#include <cstring>
#include <secp256k1.h>
#include <secp256k1_ecdh.h>
#include <string.h>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 16;
constexpr size_t kPublicKeyTextLength = 128;

// Puts the number together byte by byte, so `p` needs no alignment: the bytes 78 56 34 12 give
// 0x12345678.
uint32_t loadLe32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One context for the whole process; the operations used take it read-only, so threads may
// share it. Blinded with system randomness when that is available.
const secp256k1_context *curveContext()
{
    // Initialised once even when threads race for it, and never destroyed, so it can still be used
    // during process exit.
    static secp256k1_context *const context = [] {
        secp256k1_context *ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        unsigned char seed[32];
        if (ctx && Platform::systemRandom(seed, sizeof seed)) {
            if (!secp256k1_context_randomize(ctx, seed)) {
                // A context that failed to blind stays usable; it is only less hardened.
            }
        }
        explicit_bzero(seed, sizeof seed);
        return ctx;
    }();
    return context;
}

// The reading side derives the cipher key from the shared point's X coordinate as it stands;
// the library's default would hash it.
int copyXCoordinate(unsigned char *output, const unsigned char *x32, const unsigned char *, void *)
{
    std::memcpy(output, x32, 32);
    // A zero here would make secp256k1_ecdh report failure.
    return 1;
}

std::atomic<uint16_t> g_sequence { 0 };

// Numbers run from 1 to 0xFFFF and then start at 1 again; 0 is left to uncompressed blocks. A
// failed exchange reloads `current`, so two threads cannot take the same step.
uint16_t nextSequence()
{
    uint16_t current = g_sequence.load(std::memory_order_relaxed);
    uint16_t next;
    do {
        next = current == 0xFFFF ? 1 : current + 1;
    } while (!g_sequence.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}

} // namespace

// `out` needs length / 2 bytes. A last odd character is ignored, and on false the bytes before the
// bad pair have already been written. "4F" becomes 4 << 4 | 15, which is 0x4F.
bool hexToBytes(const char *text, size_t length, uint8_t *out)
{
    for (size_t i = 0; i + 1 < length; i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i / 2] = uint8_t(high << 4 | low);
    }
    return true;
}

LogCrypt::LogCrypt(const char *publicKeyText)
{
    // The bound of 256 stops the count early on an overlong text; only exactly 128 characters go
    // on.
    if (!publicKeyText || strnlen(publicKeyText, 256) != kPublicKeyTextLength)
        return;
    // The prefix 0x04 marks an uncompressed point: 32 bytes of X and 32 of Y follow. The parse
    // below also refuses a point that is not on the curve.
    uint8_t peer[1 + kPublicKeyLength] = { 0x04 };
    if (!hexToBytes(publicKeyText, kPublicKeyTextLength, peer + 1))
        return;

    const secp256k1_context *ctx = curveContext();
    secp256k1_pubkey peerKey;
    if (!ctx || !secp256k1_ec_pubkey_parse(ctx, &peerKey, peer, sizeof peer))
        return;

    unsigned char privateKey[32];
    bool keyMade = false;
    // A random 32-byte string is a valid key with overwhelming probability; a few tries bound
    // the loop should the source misbehave.
    for (int attempt = 0; attempt < 8 && !keyMade; ++attempt) {
        keyMade = Platform::systemRandom(privateKey, sizeof privateKey)
            && secp256k1_ec_seckey_verify(ctx, privateKey);
    }
    secp256k1_pubkey ownKey;
    unsigned char secret[32];
    bool agreed = false;
    if (keyMade && secp256k1_ec_pubkey_create(ctx, &ownKey, privateKey)) {
        uint8_t serialized[1 + kPublicKeyLength];
        size_t serializedLength = sizeof serialized;
        secp256k1_ec_pubkey_serialize(ctx, serialized, &serializedLength, &ownKey,
                                      SECP256K1_EC_UNCOMPRESSED);
        // Leaves out the 0x04 prefix, so the header carries the bare 64 bytes, the same form the
        // constructor takes as text.
        std::memcpy(m_publicKey, serialized + 1, kPublicKeyLength);
        agreed = secp256k1_ecdh(ctx, secret, &peerKey, privateKey, copyXCoordinate, nullptr);
    }
    // Runs on success and failure alike. The compiler may drop a plain memset of an array that is
    // not read again, but not this call.
    explicit_bzero(privateKey, sizeof privateKey);
    if (agreed) {
        // Takes the first 16 of the 32 secret bytes as four little-endian words; a reader has to
        // split them the same way.
        for (int i = 0; i < 4; ++i)
            m_key[i] = loadLe32(secret + 4 * i);
        m_encrypting = true;
    } else {
        // The public key may already be copied when the agreement fails. It is erased so that no
        // header offers a key for data that was not enciphered.
        std::memset(m_publicKey, 0, sizeof m_publicKey);
    }
    explicit_bzero(secret, sizeof secret);
}

LogCrypt::~LogCrypt()
{
    explicit_bzero(m_key, sizeof m_key);
}

void LogCrypt::writeHeader(uint8_t *header, uint8_t magic, uint16_t sequence, int hour,
                           uint32_t length) const
{
    header[offsetof(LogBlockHeader, magic)] = magic;
    header[offsetof(LogBlockHeader, sequence)] = uint8_t(sequence);
    header[offsetof(LogBlockHeader, sequence) + 1] = uint8_t(sequence >> 8);
    header[offsetof(LogBlockHeader, beginHour)] = uint8_t(hour);
    header[offsetof(LogBlockHeader, endHour)] = uint8_t(hour);
    storeLe32(header + offsetof(LogBlockHeader, dataLength), length);
    std::memcpy(header + offsetof(LogBlockHeader, publicKey), m_publicKey, kPublicKeyLength);
}

// The length starts at 0, so the header alone is already a valid, empty block; LogBlockBuffer
// raises it once a line is stored.
void LogCrypt::writeLineBlockHeader(uint8_t *header, bool compressed, int hour) const
{
    if (compressed)
        writeHeader(header, m_encrypting ? 7 : 9, nextSequence(), hour, 0);
    else
        writeHeader(header, m_encrypting ? 6 : 8, 0, hour, 0);
}

// TEA with 16 cycles on one group in place. No state passes from one group to the next, so groups
// can be enciphered as soon as they fill up.
void LogCrypt::encipherGroup(uint8_t *group, const uint32_t key[4])
{
    uint32_t v0 = loadLe32(group);
    uint32_t v1 = loadLe32(group + 4);
    uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        // Wraps modulo 2^32 by design: 0x9E3779B9, then 0x3C6EF372, and 0xE3779B90 after the 16th
        // cycle, where deciphering has to begin.
        sum += kDelta;
        v0 += ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
        // Uses the v0 just changed, so the two lines cannot trade places; deciphering undoes v1
        // first.
        v1 += ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
    }
    storeLe32(group, v0);
    storeLe32(group + 4, v1);
}

void LogCrypt::encrypt(uint8_t *data, size_t length) const
{
    if (!m_encrypting)
        return;
    // Covers whole groups only: of 20 bytes, those at 0 and 8 are enciphered and the last 4 stay
    // plain.
    for (size_t offset = 0; offset + kGroupLength <= length; offset += kGroupLength)
        encipherGroup(data + offset, m_key);
}

// The text is stored without enciphering even when a key is set. What `out` held before stays in
// front of the block.
void LogCrypt::makePlainBlock(const char *text, size_t length, int hour, std::string &out) const
{
    const size_t start = out.size();
    out.resize(start + kHeaderLength + length + kTailLength);
    // Taken after the resize, which may move the string's storage.
    uint8_t *block = reinterpret_cast<uint8_t *>(&out[start]);
    writeHeader(block, m_encrypting ? 6 : 8, 0, hour, static_cast<uint32_t>(length));
    std::memcpy(block + kHeaderLength, text, length);
    writeTail(block + kHeaderLength + length);
}

// Tests only the first byte, so zeroing that byte is enough to make a block disappear. The data
// length is not checked; callers have to limit it themselves.
bool LogCrypt::isValidHeader(const uint8_t *block, size_t size)
{
    return size > kHeaderLength - 1 && block[0] >= 6 && block[0] <= 9;
}

uint32_t LogCrypt::dataLength(const uint8_t *header)
{
    return loadLe32(header + offsetof(LogBlockHeader, dataLength));
}

// Copies the number in the machine's own byte order, which matches loadLe32 only on a
// little-endian machine; hence the assertion.
void LogCrypt::setDataLength(uint8_t *header, uint32_t length)
{
    // One 32-bit store, so that a process killed around it leaves either length behind.
    std::memcpy(header + offsetof(LogBlockHeader, dataLength), &length, sizeof length);
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "headers are little-endian");
}

void LogCrypt::addDataLength(uint8_t *header, uint32_t added)
{
    setDataLength(header, dataLength(header) + added);
}

void LogCrypt::setEndHour(uint8_t *header, int hour)
{
    header[offsetof(LogBlockHeader, endHour)] = uint8_t(hour);
}

void LogCrypt::writeTail(uint8_t *tail)
{
    // bufferedBlocks looks for this zero byte before it accepts a block as finished.
    tail[0] = 0;
}
