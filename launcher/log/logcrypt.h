#pragma once
// Block headers and line encryption of the log files.
//
// Block layout: magic (1 byte), sequence (2, little-endian), begin hour (1), end hour (1),
// data length (4, little-endian), the writer's public key (64: X then Y on secp256k1), then
// the data and one end magic 0. Magic 7 / 9: compressed lines with / without encryption;
// 6 / 8: plain text (control texts, or lines stored uncompressed) with / without a key.
//
// Each LogCrypt makes a fresh key pair and agrees a cipher key with the reading side's public
// key (ECDH, first 16 bytes of the shared X coordinate). The private key lives only for that
// agreement. Lines are enciphered in independent 8-byte groups with 16-cycle TEA. Without a
// usable public key, encryption is off. One object per buffer; not thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>

// The header that starts every block, as it lies in the file (no padding, little-endian).
struct __attribute__((packed)) LogBlockHeader
{
    uint8_t magic;
    uint16_t sequence;
    uint8_t beginHour;
    uint8_t endHour;
    uint32_t dataLength;
    uint8_t publicKey[64];
};
static_assert(sizeof(LogBlockHeader) == 73, "the block header is 73 bytes");

class LogCrypt
{
public:
    static constexpr size_t kHeaderLength = sizeof(LogBlockHeader);
    static constexpr size_t kTailLength = 1;
    static constexpr size_t kPublicKeyLength = 64;
    static constexpr size_t kGroupLength = 8;

    // `publicKeyText`: 128 hexadecimal characters, or anything else for no encryption.
    explicit LogCrypt(const char *publicKeyText);
    ~LogCrypt();
    LogCrypt(const LogCrypt &) = delete;
    LogCrypt &operator=(const LogCrypt &) = delete;

    bool encrypting() const { return m_encrypting; }
    const uint8_t *publicKey() const { return m_publicKey; }

    // Writes the header of a new line block with data length 0: magic 7/9 and the next
    // process-wide sequence number (1 to 65535, then 1 again) when compressed, else 6/8 with 0.
    void writeLineBlockHeader(uint8_t *header, bool compressed, int hour) const;
    // Enciphers `length` bytes in place, a multiple of 8; does nothing when encryption is off.
    void encrypt(uint8_t *data, size_t length) const;
    // Appends a plain block of the text to `out` (magic 6/8, sequence 0).
    void makePlainBlock(const char *text, size_t length, int hour, std::string &out) const;

    static bool isValidHeader(const uint8_t *block, size_t size);
    static uint32_t dataLength(const uint8_t *header);
    static void setDataLength(uint8_t *header, uint32_t length);
    static void addDataLength(uint8_t *header, uint32_t added);
    static void setEndHour(uint8_t *header, int hour);
    static void writeTail(uint8_t *tail);

    // The 16-cycle TEA of one 8-byte group with a 16-byte key (words little-endian).
    static void encipherGroup(uint8_t *group, const uint32_t key[4]);

private:
    void writeHeader(uint8_t *header, uint8_t magic, uint16_t sequence, int hour,
                     uint32_t length) const;

    bool m_encrypting = false;
    uint32_t m_key[4] = {};
    uint8_t m_publicKey[kPublicKeyLength] = {};
};

// Pairs of hexadecimal characters to bytes; false (and `out` unspecified) on a character that
// is not a hexadecimal digit.
bool hexToBytes(const char *text, size_t length, uint8_t *out);
