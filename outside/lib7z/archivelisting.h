#pragma once
// The items of an archive as the 7-Zip program lists them in its technical form ("l -slt"),
// and the facade's rules on them: which formats and methods it reads, and which item paths
// stay inside the target folder.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ArchiveListing
{
public:
    struct Item
    {
        QString path; // as stored; empty for single-stream formats (xz, lzma)
        QString method;
        bool isFolder = false;
        bool isLink = false;
        bool encrypted = false;
    };

    // Parses the program's output; `types` gets the archive types from outermost to innermost
    // (a split volume set lists "Split" before the archive it holds).
    static ArchiveListing parse(const QByteArray &output);

    QStringList types() const { return m_types; }
    QList<Item> items() const { return m_items; }

    // Whether every type is one the facade reads.
    bool formatSupported() const;
    // The first item with a method the facade does not read, or -1.
    int firstUnsupportedMethod() const;
    // The first item whose path is absolute or holds a ".." component, or -1.
    int firstUnsafePath() const;

    static bool isUnsafeRelativePath(const QString &path);

private:
    QStringList m_types;
    QList<Item> m_items;
};
