#include "homeworkutils.h"

#include "jpegreducer.h"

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
    // The path returned has native separators, so homeworkFilePath converts it back before
    // comparing.
    return path;
}

// The one encoding of an image in the homework rules: the size check measures it and the
// upload sends it, so the 4 MiB rule holds for the bytes that leave. Empty when the format
// has no encoder.
QByteArray encode(const QPixmap &image, const QString &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    // Optimised Huffman tables cost one more pass over the coefficients and change no pixel;
    // other encoders ignore the option.
    writer.setOptimizedWrite(true);
    if (!writer.write(image.toImage()))
        bytes.clear();
    return bytes;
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
// The side rule, then the encoding loop, on `image` in place: no second reference keeps an
// earlier size alive while the next is made. Leaves in `encoded` the encoding that passed.
// On a pixmap, whose format is the one every image is encoded from (a 16-bit PNG, for one,
// as 8 bits a channel).
void shrink(QPixmap &image, const QString &format, QByteArray *encoded)
{
    const QSize target = sideTarget(image.width(), image.height());
    if (target != image.size())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    for (;;) {
        *encoded = encode(image, format);
        if (encoded->size() <= kEncodedLimit)
            return;
        qInfo() << "--------------homework image compress size" << encoded->size();
        image = image.scaledToWidth(int(image.width() * kShrinkFactor), Qt::SmoothTransformation);
    }
}

// How a picked file is brought to the size of the side rule: the size it is shown at, the
// size the rule gives it, and the halving scale of the JPEG decoder that gets closest to
// that from above (1 for none).
struct Reduction
{
    QSize stored;
    bool turned = false; // stored a quarter turn from how it is shown
    QSize fitted;
    int scale = 1;
};

Reduction reductionOf(QImageReader &reader)
{
    Reduction r;
    r.stored = reader.size();
    // The rule looks at the image as it is shown, the decoder reads it as it is stored.
    r.turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = r.turned ? r.stored.transposed() : r.stored;
    // The size that the smooth scaling of the side rule gives the full image.
    r.fitted = shown.scaled(sideTarget(shown.width(), shown.height()), Qt::KeepAspectRatio);
    if (reader.format() == "jpeg" && r.stored.isValid() && r.fitted != shown) {
        // Only the halving scales: they are the decoder's fast ones, and its 6/8 and 7/8
        // scales leave a picture that differs visibly from the smooth scaling of the whole.
        // A size that the scale divides exactly is what the decoder gives, so nothing is
        // scaled in between.
        const QSize floor = r.turned ? r.fitted.transposed() : r.fitted;
        r.scale = 8;
        while (r.scale > 1
               && (r.stored.width() / r.scale < floor.width()
                   || r.stored.height() / r.scale < floor.height()))
            r.scale /= 2;
    }
    return r;
}

// The image file as the side rule sizes it, before the encoding loop.
QImage loadReduced(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const Reduction r = reductionOf(reader);
    if (r.scale > 1)
        reader.setScaledSize(r.stored / r.scale);
    QImage image = reader.read();
    // The full size of the rule, not the rule applied again to the reduced size, whose
    // rounding may differ by a pixel.
    if (!image.isNull() && image.size() != r.fitted && r.fitted.isValid())
        image = image.scaled(r.fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// A photograph that the rule only reduces, written as JPEG, is reduced while it is decoded
// and never held whole (JpegReducer); empty for any other file, or when that encoding does
// not pass the 4 MiB check at once, which the ordinary road then repeats round by round.
QByteArray encodeWhileDecoding(const QString &path, const QString &format)
{
    if (format.compare("jpg", Qt::CaseInsensitive) != 0
        && format.compare("jpeg", Qt::CaseInsensitive) != 0)
        return QByteArray();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const Reduction r = reductionOf(reader);
    if (reader.format() != "jpeg" || r.turned
        || reader.transformation() != QImageIOHandler::TransformationNone || !r.fitted.isValid()
        || r.fitted == r.stored)
        return QByteArray();
    const QByteArray encoded = JpegReducer::encode(path, r.scale, r.fitted);
    return encoded.size() <= kEncodedLimit ? encoded : QByteArray();
}
} // namespace

QPixmap HomeworkUtils::adjustHomworkImage(QPixmap image, QString format)
{
    QByteArray encoded;
    shrink(image, format, &encoded);
    return image;
}

QPixmap HomeworkUtils::loadHomeworkImage(const QString &path, const QString &format)
{
    QImage image = loadReduced(path);
    if (image.isNull())
        return QPixmap();
    return adjustHomworkImage(QPixmap::fromImage(std::move(image)), format);
}

QByteArray HomeworkUtils::encodeHomeworkImage(const QString &path, const QString &format)
{
    QByteArray encoded = encodeWhileDecoding(path, format);
    if (!encoded.isEmpty())
        return encoded;
    QImage image = loadReduced(path);
    if (image.isNull())
        return encoded;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    shrink(pixmap, format, &encoded);
    return encoded; // the pixmap goes with the return, on the calling thread
}

bool HomeworkUtils::saveHomeworkImage(const QByteArray &encoded, const QString &path)
{
    if (encoded.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(encoded) != encoded.size() || !file.flush()) {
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
