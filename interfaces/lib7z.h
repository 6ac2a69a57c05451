#pragma once
// Lib7z: the archive facade the updater unpacks its packages with. It reads 7z archives
// (also xz, lzma, lzma86 and numbered split volumes "name.7z.001", ...) with the methods
// copy, LZMA, LZMA2, BCJ, BCJ2, Delta, PPC, IA64, ARM, ARMT, SPARC, Swap2 and Swap4.
//
// Here the facade runs the 7-Zip program `7zz` (Debian package 7zip) with argument lists.
// Every item must stay inside the target folder: an item whose path is absolute or holds a
// ".." component, and a link whose target is absolute or leads out of the target folder,
// make the extraction fail (nothing is written outside the target folder). Files already in
// the target folder are replaced by the archive's items of the same path.
//
// Calls are synchronous and may come from any thread, one extraction at a time per caller.

#include <QByteArray>
#include <QString>
#include <exception>

class QFileDevice;

namespace Lib7z {

// Thrown by extractArchive when the archive cannot be opened or its items cannot be listed
// (a file that is not an archive of a supported format, a damaged header, a missing volume).
class SevenZipException : public std::exception
{
public:
    explicit SevenZipException(const QString &message);
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Receives each extracted item's path (relative to the target folder), in archive order, after
// the extraction has succeeded. The facade does not own it.
class ExtractCallback
{
public:
    virtual ~ExtractCallback() = default;
    virtual void setCurrentFile(const QString &relativePath) = 0;
};

// Makes the facade ready (finds the 7-Zip program). Repeated calls are harmless.
void init();

// Extracts every item of `archive` (an open file device; its file name is what is read, so
// split volumes are found beside it) under `targetDirectory`, keeping the relative paths and
// creating folders as needed. Returns false when the extraction fails (an item that cannot be
// written, corrupt data, an unsupported method, an item that would leave the target folder).
// Throws SevenZipException when the archive cannot be opened or listed.
bool extractArchive(QFileDevice *archive, const QString &targetDirectory,
                    ExtractCallback *callback = nullptr);

} // namespace Lib7z
