/*
 * Turns the text of a 7-Zip technical listing into archive types and items, then answers questions
 * about them. Parsing goes line by line in two states: before the dashed marker it collects only
 * types; after it, it fills one item at a time and stores it at a blank line or at the end of the
 * text. The item checks work on that stored result and give the index of the first item that
 * fails, so that a caller can name it.
 */
#include "archivelisting.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString itemsMarker = QStringLiteral("----------");

// Splits "Key = Value"; false for any other line.
bool splitProperty(const QString &line, QString *key, QString *value)
{
    // The first separator splits the line, so "Path = a = b" gives the key "Path" and the value "a
    // = b".
    const int equals = line.indexOf(QLatin1String(" = "));
    if (equals <= 0) {
        // A property with an empty value is printed as "Key = " and trimmed by nobody.
        if (line.endsWith(QLatin1String(" ="))) {
            *key = line.left(line.size() - 2);
            value->clear();
            return true;
        }
        return false;
    }
    *key = line.left(equals);
    *value = line.mid(equals + 3);
    return true;
}

} // namespace

ArchiveListing ArchiveListing::parse(const QByteArray &output)
{
    ArchiveListing listing;
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    bool inItems = false;
    Item current;
    bool hasCurrent = false;
    // Without a property read since the last item this only resets, so repeated blank lines add no
    // empty items.
    auto finishItem = [&]() {
        if (hasCurrent)
            listing.m_items.append(current);
        current = Item();
        hasCurrent = false;
    };

    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!inItems) {
            if (line == itemsMarker) {
                inItems = true;
                continue;
            }
            QString key, value;
            // Other header properties, such as the archive's own path, are dropped here and so
            // can't be mistaken for an item's.
            if (splitProperty(line, &key, &value) && key == QLatin1String("Type"))
                listing.m_types.append(value);
            continue;
        }
        if (line.isEmpty()) {
            finishItem();
            continue;
        }
        QString key, value;
        if (!splitProperty(line, &key, &value))
            continue;
        // Any property opens an item, even one that is not stored below, so a single-stream entry
        // without a path still counts.
        hasCurrent = true;
        if (key == QLatin1String("Path")) {
            current.path = value;
        } else if (key == QLatin1String("Method")) {
            current.method = value;
        } else if (key == QLatin1String("Folder")) {
            current.isFolder = value == QLatin1String("+");
        } else if (key == QLatin1String("Encrypted")) {
            current.encrypted = value == QLatin1String("+");
        } else if (key == QLatin1String("Attributes")) {
            // "D drwxr-xr-x", "A lrwxrwxrwx": Windows flags, then the Unix mode when stored.
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!parts.isEmpty() && parts.first().contains(QLatin1Char('D')))
                current.isFolder = true;
            if (parts.size() > 1 && parts.at(1).startsWith(QLatin1Char('l')))
                current.isLink = true;
        }
    }
    // The last item may have no blank line after it.
    finishItem();
    return listing;
}

bool ArchiveListing::formatSupported() const
{
    static const QSet<QString> formats
        = { QStringLiteral("7z"), QStringLiteral("xz"), QStringLiteral("lzma"),
            QStringLiteral("lzma86"), QStringLiteral("Split") };
    // A listing without types must fail here, because the loop below would find nothing to reject.
    if (m_types.isEmpty())
        return false;
    for (const QString &type : m_types) {
        if (!formats.contains(type))
            return false;
    }
    return true;
}

int ArchiveListing::firstUnsupportedMethod() const
{
    // Coders and filters, then the integrity checks that xz streams name beside them.
    static const QSet<QString> methods
        = { QStringLiteral("Copy"),  QStringLiteral("LZMA"),  QStringLiteral("LZMA2"),
            QStringLiteral("BCJ"),   QStringLiteral("BCJ2"),  QStringLiteral("Delta"),
            QStringLiteral("PPC"),   QStringLiteral("IA64"),  QStringLiteral("ARM"),
            QStringLiteral("ARMT"),  QStringLiteral("SPARC"), QStringLiteral("Swap2"),
            QStringLiteral("Swap4"), QStringLiteral("CRC32"), QStringLiteral("CRC64"),
            QStringLiteral("SHA256") };
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        // Encryption rules an item out whatever its coders are.
        if (item.encrypted)
            return i;
        // "LZMA2:24 BCJ" is checked as LZMA2 and BCJ, both listed, while "Deflate" stops at its
        // item. An empty method yields no coders and passes.
        const QStringList coders = item.method.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &coder : coders) {
            if (!methods.contains(coder.section(QLatin1Char(':'), 0, 0)))
                return i;
        }
    }
    return -1;
}

int ArchiveListing::firstUnsafePath() const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (isUnsafeRelativePath(m_items.at(i).path))
            return i;
    }
    return -1;
}

bool ArchiveListing::isUnsafeRelativePath(const QString &path)
{
    // A drive letter counts even without a slash after it: "C:dir" is not relative to the target
    // folder either.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
        || drive.match(path).hasMatch())
        return true;
    // Archives written on Windows separate with backslashes; both count as separators.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = path.split(separators);
    // Only whole components count: "a/../b" is reported although it would end up inside, "a..b" is
    // not.
    return parts.contains(QStringLiteral(".."));
}
