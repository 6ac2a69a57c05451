#pragma once
// Reads log files and buffer files of the launcher's log writer back (tests only).
//
// A file is a sequence of blocks: header (magic, sequence, begin and end hour, data length,
// the writer's public key), data, end magic 0. The decoder checks each block's structure,
// deciphers line blocks with the reading side's private key (ECDH with the block's key, 16-
// cycle TEA on whole 8-byte groups), inflates their raw deflate stream and splits the lines.
// Bytes that do not form a block are reported as damage, and decoding resumes at the next
// position where a well-formed block starts.

#include <QByteArray>
#include <QList>
#include <QString>

struct LogBlock
{
    qint64 offset = 0;
    int magic = 0;
    quint16 sequence = 0;
    int beginHour = 0;
    int endHour = 0;
    quint32 dataLength = 0;
    QByteArray publicKey; // 64 bytes
    QByteArray data; // as stored
    QByteArray text; // control text, or the inflated lines of a line block
    QString error; // why the content did not decode; empty when it did

    qint64 size() const { return 73 + qint64(dataLength) + 1; }
    bool isLineBlock() const { return magic == 7 || magic == 9; }
    bool isControlBlock() const { return magic == 6 || magic == 8; }
    QList<QByteArray> lines() const; // text split at line feeds, without them
};

struct LogDamage
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct DecodedLog
{
    QList<LogBlock> blocks;
    QList<LogDamage> damage;
    qint64 size = 0; // of the file

    // Every byte formed a block and every block's content decoded.
    bool clean() const;
    // The lines of all blocks in file order (control texts included).
    QList<QByteArray> lines() const;
};

// Checks that the lines "<word> 1" to "<word> <count>" (as a line body ends) stand in the
// log once each and in order: empty when they do, else what is wrong.
QString checkNumberedLines(const DecodedLog &log, const QByteArray &word, int count);

class LogDecoder
{
public:
    // `privateKeyHex`: 64 hexadecimal characters, or empty to read unencrypted files only.
    explicit LogDecoder(const QByteArray &privateKeyHex = QByteArray());

    DecodedLog decode(const QByteArray &file) const;
    // The block at `offset`, when it is well formed; its content is decoded into `block`.
    bool blockAt(const QByteArray &file, qint64 offset, LogBlock *block) const;

    // The cipher key the writer used for a block with that public key.
    QByteArray cipherKey(const QByteArray &blockPublicKey) const;
    // Deciphers the whole 8-byte groups of `data` in place.
    static void decipher(QByteArray &data, const QByteArray &cipherKey);
    // Inflates a raw deflate stream that may end without a final block.
    static QByteArray inflateRaw(const QByteArray &data, QString *error);

private:
    QByteArray m_privateKey;
};
