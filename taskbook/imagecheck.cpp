#include "imagecheck.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace ImageCheck {

QSize claimedSize(const QByteArray &data)
{
    QByteArray bytes(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool jpegCut(const QByteArray &data)
{
    if (!data.startsWith("\xFF\xD8"))
        return false;
    // What trails the end marker does not matter; a thumbnail's marker lies before the last
    // scan. Searched from the end, where both markers lie: a photograph's scan data is
    // megabytes long.
    const int lastEnd = data.lastIndexOf("\xFF\xD9");
    if (lastEnd < 0)
        return true;
    // A scan that starts after the last end marker has no end; a file without scan is cut too.
    return data.indexOf("\xFF\xDA", lastEnd) >= 0 || data.indexOf("\xFF\xDA") < 0;
}

bool jpegFileCut(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.peek(2) != QByteArray("\xFF\xD8", 2))
        return false;
    // The markers that decide lie at the file's ends: the last end marker in its tail, and a
    // scan marker after it there, or any scan marker at all, in the tail or the head. The
    // scan data between them is not read unless the ends tell nothing.
    const qint64 ends = 65536;
    if (file.size() > 4 * ends) {
        const QByteArray head = file.read(ends);
        const QByteArray tail = file.seek(file.size() - ends) ? file.read(ends) : QByteArray();
        const int lastEnd = tail.lastIndexOf("\xFF\xD9");
        if (lastEnd >= 0 && (tail.contains("\xFF\xDA") || head.contains("\xFF\xDA")))
            return tail.indexOf("\xFF\xDA", lastEnd) >= 0;
        file.seek(0);
    }
    // Read whole: the picked files are at most 25 MiB.
    return jpegCut(file.readAll());
}

} // namespace ImageCheck
