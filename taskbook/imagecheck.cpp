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
    // Only a JPEG is read whole; the picked files are at most 25 MiB.
    if (file.peek(2) != QByteArray("\xFF\xD8", 2))
        return false;
    return jpegCut(file.readAll());
}

} // namespace ImageCheck
