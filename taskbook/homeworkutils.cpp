/*
 * Reduces homework images for upload and turns image names into paths inside the homework folder.
 * Scaling has two stages, first by side length, then by encoded size. homeworkFilePath likewise
 * judges a name twice, by its text and then by where links on the disk lead. Nothing is remembered
 * between calls.
 */
#include "homeworkutils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

namespace {
const int kSideLimit = 1920;
const double kStripLow = 0.5;
const double kStripHigh = 2.0;
const qint64 kEncodedLimit = 4194304;
const double kShrinkFactor = 0.9;

QString folder(const QString &pattern)
{
    const QString path = QDir::toNativeSeparators(
        pattern.arg(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    // The path returned has native separators, so homeworkFilePath converts it back before
    // comparing.
    return path;
}

// The encoded size depends on the content, so the image is really encoded, into memory. Each call
// costs a full encode.
qint64 encodedSize(const QPixmap &image, const QString &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format.toLatin1().constData());
    return bytes.size();
}
} // namespace

QPixmap HomeworkUtils::adjustHomworkImage(QPixmap image, QString format)
{
    const int w = image.width();
    const int h = image.height();
    QSize target(w, h);
    // Candidates only exist when a side is above the limit, so a null image never divides.
    if (w > kSideLimit || h > kSideLimit) {
        const double r = double(w) / double(h);
        const bool strip = r <= kStripLow || r >= kStripHigh;
        const QSize widthBound(kSideLimit, int(qint64(h) * kSideLimit / double(w)));
        const QSize heightBound(int(qint64(w) * kSideLimit / double(h)), kSideLimit);
        // An image of 4000 by 3000 is no strip and becomes 1920 by 1440. One of 8000 by 2000 has
        // ratio 4 and is bound by its height, giving 7680 by 1920, so its short side stays
        // readable. A 5000 by 1000 strip keeps its size.
        if (w > kSideLimit && h > kSideLimit) {
            if (strip)
                target = w < h ? widthBound : heightBound;
            else
                target = w >= h ? widthBound : heightBound;
        } else if (!strip) {
            target = w >= h ? widthBound : heightBound;
        }
    }
    if (target != QSize(w, h))
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    for (;;) {
        const qint64 size = encodedSize(image, format);
        if (size <= kEncodedLimit)
            return image;
        qInfo() << "--------------homework image compress size" << size;
        // Each pass shrinks the previous result, not the first image: a width of 1920 goes to
        // 1728, then 1555. The height follows in proportion.
        image = image.scaledToWidth(int(image.width() * kShrinkFactor), Qt::SmoothTransformation);
    }
}

QString HomeworkUtils::getHomeworkFilesDir()
{
    return folder(QStringLiteral("%1/homework"));
}

QString HomeworkUtils::getHomeworkTempFilesDir()
{
    return folder(QStringLiteral("%1/homework/temp"));
}

QString HomeworkUtils::getFileSuffix(const QString &path)
{
    // Taking the file name first keeps a dot in a folder name from counting. "a.tar.gz" gives
    // "gz", and "a." gives an empty text.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString HomeworkUtils::homeworkFilePath(const QString &name)
{
    // The leading backslash has its own test because isAbsolutePath does not treat it as a root on
    // every platform.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return QString();
    // Both separators count: a name written for another platform must not climb either.
    const QStringList parts = QString(name)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();

    const QString base = QDir::fromNativeSeparators(getHomeworkFilesDir());
    const QString root = QFileInfo(base).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QString candidate = QDir::cleanPath(base + QLatin1Char('/') + name);

    // The deepest part that exists decides where the path really leads: a link in it (to
    // a folder or, for the file itself, to a file) is followed.
    QString existing = candidate;
    // Climbs to the nearest existing ancestor, so a file not yet written can still be judged.
    // exists() follows links and is false for a dangling one, hence the separate link test.
    while (!QFileInfo::exists(existing)) {
        if (QFileInfo(existing).isSymLink())
            return QString(); // a dangling link would be written through
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            return QString();
        existing = up;
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    // The added slash matters: without it a sibling folder such as "homework2" would pass as lying
    // inside "homework".
    if (resolved.isEmpty() || !(resolved == root || resolved.startsWith(root + QLatin1Char('/'))))
        return QString();
    if (existing == candidate && resolved == root)
        return QString(); // the homework folder itself is no image
    return candidate;
}
