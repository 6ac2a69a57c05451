#include "homeworkutils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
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
    return path;
}

// The same writer for the size check and the saved file, so that the 4 MiB rule holds for
// the bytes that are uploaded.
bool writeImage(const QPixmap &image, QIODevice *device, const QString &format)
{
    QImageWriter writer(device, format.toLatin1());
    // Optimised Huffman tables cost one more pass over the coefficients and change no pixel;
    // other encoders ignore the option.
    writer.setOptimizedWrite(true);
    return writer.write(image.toImage());
}

qint64 encodedSize(const QPixmap &image, const QString &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeImage(image, &buffer, format);
    return bytes.size();
}

// The size the side rule gives an image of size (w, h).
QSize sideTarget(int w, int h)
{
    QSize target(w, h);
    // Candidates only exist when a side is above the limit, so a null image never divides.
    if (w > kSideLimit || h > kSideLimit) {
        const double r = double(w) / double(h);
        const bool strip = r <= kStripLow || r >= kStripHigh;
        const QSize widthBound(kSideLimit, int(qint64(h) * kSideLimit / double(w)));
        const QSize heightBound(int(qint64(w) * kSideLimit / double(h)), kSideLimit);
        if (w > kSideLimit && h > kSideLimit) {
            if (strip)
                target = w < h ? widthBound : heightBound;
            else
                target = w >= h ? widthBound : heightBound;
        } else if (!strip) {
            target = w >= h ? widthBound : heightBound;
        }
    }
    return target;
}
} // namespace

QPixmap HomeworkUtils::adjustHomworkImage(QPixmap image, QString format)
{
    const QSize target = sideTarget(image.width(), image.height());
    if (target != image.size())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    for (;;) {
        const qint64 size = encodedSize(image, format);
        if (size <= kEncodedLimit)
            return image;
        qInfo() << "--------------homework image compress size" << size;
        image = image.scaledToWidth(int(image.width() * kShrinkFactor), Qt::SmoothTransformation);
    }
}

QPixmap HomeworkUtils::loadHomeworkImage(const QString &path, const QString &format)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // The rule looks at the image as it is shown, the decoder reads it as it is stored.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? stored.transposed() : stored;
    // The size that the smooth scaling of adjustHomworkImage gives the full image.
    const QSize fitted
        = shown.scaled(sideTarget(shown.width(), shown.height()), Qt::KeepAspectRatio);
    if (reader.format() == "jpeg" && stored.isValid() && fitted != shown) {
        // Only the halving scales: they are the decoder's fast ones, and its 6/8 and 7/8
        // scales leave a picture that differs visibly from the smooth scaling of the whole.
        // A size that the scale divides exactly is what the decoder gives, so nothing is
        // scaled in between.
        const QSize floor = turned ? fitted.transposed() : fitted;
        int scale = 8;
        while (
            scale > 1
            && (stored.width() / scale < floor.width() || stored.height() / scale < floor.height()))
            scale /= 2;
        if (scale > 1)
            reader.setScaledSize(stored / scale);
    }
    QImage image = reader.read();
    if (image.isNull())
        return QPixmap();
    // The full size of the rule, not the rule applied again to the reduced size, whose
    // rounding may differ by a pixel.
    if (image.size() != fitted && fitted.isValid())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return adjustHomworkImage(QPixmap::fromImage(std::move(image)), format);
}

bool HomeworkUtils::saveHomeworkImage(const QPixmap &image, const QString &path,
                                      const QString &format)
{
    if (image.isNull())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!writeImage(image, &file, format)) {
        file.close();
        file.remove();
        return false;
    }
    return true;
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
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString HomeworkUtils::homeworkFilePath(const QString &name)
{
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
    while (!QFileInfo::exists(existing)) {
        if (QFileInfo(existing).isSymLink())
            return QString(); // a dangling link would be written through
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            return QString();
        existing = up;
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty() || !(resolved == root || resolved.startsWith(root + QLatin1Char('/'))))
        return QString();
    if (existing == candidate && resolved == root)
        return QString(); // the homework folder itself is no image
    return candidate;
}
