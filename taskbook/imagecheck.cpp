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
    // scan.
    const int lastScan = data.lastIndexOf("\xFF\xDA");
    return lastScan < 0 || data.indexOf("\xFF\xD9", lastScan) < 0;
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
