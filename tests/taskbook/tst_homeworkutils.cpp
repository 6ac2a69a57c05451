/*
 * Tests how homework images are loaded, shrunk, encoded and saved, and how file names map into the
 * homework folder. Helpers in the unnamed namespace build the inputs: plain colours, greys of an
 * exact encoded size, and noisy photo-like pictures stored as JPEG with or without an orientation.
 * The size loop in HomeworkUtils reports its rounds through info messages, so a message handler
 * collects these and tests count them. The list is emptied before each test and each data row.
 * Files go below TestEnv::home(), where rows of a test overwrite the same file in turn.
 */
#include "homeworkutils.h"
#include "testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

namespace {
// Info messages seen since the last clear. Messages that the tests write with qInfo land here too,
// so a test that counts rounds must clear the list after its own output.
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

// Runs for messages of every type but keeps only info ones; all of them go on to the handler it
// replaced, so the normal log stays complete.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg)
        g_messages << message;
    if (g_previous)
        g_previous(type, context, message);
}

QPixmap solid(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return QPixmap::fromImage(image);
}

// A grey image whose binary PGM encoding ("P5\n<w> <h>\n255\n" and one byte a pixel)
// holds exactly `bytes` bytes and that the side rule keeps (a strip with one long side).
QPixmap pgmOfSize(qint64 bytes)
{
    // Goes from wide to narrow and tries each header length. A pair fits when the remaining bytes
    // fill whole rows and the assumed header length is the one that this width and height really
    // give. For 4194304 bytes, 912 x 4599 is such a pair: 16 header bytes and 912 * 4599 = 4194288
    // pixels.
    for (int w = 1920; w >= 100; --w) {
        for (int header = 13; header <= 22; ++header) {
            const qint64 pixels = bytes - header;
            if (pixels % w != 0)
                continue;
            const qint64 h = pixels / w;
            const int digits = QByteArray::number(w).size() + QByteArray::number(h).size();
            // The fixed part of the header is 9 bytes: 3 for the first line, a space, a newline
            // and 4 for the last line. The ratio of at most 0.5 makes the image a strip, and its
            // short side is at most 1920, so only the byte limit can shrink it.
            if (header != 9 + digits || h > 9999 || double(w) / double(h) > 0.5)
                continue;
            QImage image(w, int(h), QImage::Format_Grayscale8);
            image.fill(128);
            return QPixmap::fromImage(image);
        }
    }
    // No pair fits this size; the caller has to check for a null pixmap.
    return QPixmap();
}

// Photo-like content, as a camera gives: smooth shapes and edges from a small random field
// scaled up, with fine noise over it.
QImage photo(const QSize &size, quint32 seed)
{
    // The seed fixes both the field and the noise, so the same seed and size give the same picture
    // again.
    QRandomGenerator random(seed);
    QImage field(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            field.setPixel(x, y, random.generate() | 0xff000000u);
    QImage image = field.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -12 to 12 is shared by the three channels, so the noise changes
            // brightness rather than hue, except where a channel is clamped at 0 or 255.
            const int noise = int(random.bounded(25)) - 12;
            const auto add = [noise](int c) { return qBound(0, c + noise, 255); };
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
    return image;
}

// A JPEG file as a phone writes it: an Exif block with the orientation right after the
// start marker (0 for none).
QByteArray jpegWithOrientation(const QImage &image, int orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    if (orientation == 0)
        return bytes;
    // The lengths are given explicitly because the literals contain zero bytes, at which a
    // QByteArray made from a bare char pointer would end. The orientation is stored in a single
    // byte here.
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8)
        + QByteArray("\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01", 10) + char(0) + char(orientation)
        + QByteArray(6, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker before it. Here that is 6
    // + 26 + 2 = 34, written high byte first as 0 and 34.
    const int length = payload.size() + 2;
    // The first two bytes are the start marker and must stay in front; the new segment goes
    // between them and the untouched rest of the file.
    return bytes.left(2) + QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff)
        + payload + bytes.mid(2);
}

// Peak signal-to-noise ratio in dB over the three colour channels; higher means more alike. The
// loops take their bounds from the first image alone, so both must have the same size: callers
// compare sizes before they call this.
double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d[] = { qRed(p[col]) - qRed(q[col]), qGreen(p[col]) - qGreen(q[col]),
                              qBlue(p[col]) - qBlue(q[col]) };
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    // Equal images would divide by zero, so 99 stands for a perfect match. For scale, 40 dB is a
    // mean squared error of about 6.5, or roughly 2.5 levels per channel.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

qint64 pgmSize(const QPixmap &pixmap)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "pgm");
    return encoded.size();
}
} // namespace

class TestHomeworkUtils : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The old handler is kept because collect() forwards to it.
    void initTestCase() { g_previous = qInstallMessageHandler(collect); }
    // QtTest calls this before each test function and again before each data row, so message
    // counts never carry over from one row to the next.
    void init() { g_messages.clear(); }

    void sideRule_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("expected");
        // clang-format off
        //                                  input                expected
        QTest::newRow("1600x1200 below")  << QSize(1600, 1200) << QSize(1600, 1200);
        QTest::newRow("1920x1080 on")     << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("1920x1920 on")     << QSize(1920, 1920) << QSize(1920, 1920);
        // For ordinary shapes the longer side is brought down to 1920 and the ratio is kept: 2000
        // x 1500 becomes 1920 x 1440, as 1500 * 0.96 = 1440.
        QTest::newRow("2000x1500 one")    << QSize(2000, 1500) << QSize(1920, 1440);
        QTest::newRow("4000x3000 both")   << QSize(4000, 3000) << QSize(1920, 1440);
        QTest::newRow("3000x2000 both")   << QSize(3000, 2000) << QSize(1920, 1280);
        QTest::newRow("1500x2000 tall")   << QSize(1500, 2000) << QSize(1440, 1920);
        // For strips the shorter side counts instead. 2400 x 1000 stays, since 1000 is within
        // 1920, while 2500 x 8000 shrinks to 1920 x 6144.
        QTest::newRow("2400x1000 strip")  << QSize(2400, 1000) << QSize(2400, 1000);
        QTest::newRow("1000x4000 strip")  << QSize(1000, 4000) << QSize(1000, 4000);
        QTest::newRow("2500x8000 strip")  << QSize(2500, 8000) << QSize(1920, 6144);
        // A ratio of exactly 2 or 0.5 already counts as a strip: 4000 x 2000 ends at 3840 x 1920,
        // where the rule for ordinary shapes would give 1920 x 960.
        QTest::newRow("4000x2000 r=2")    << QSize(4000, 2000) << QSize(3840, 1920);
        QTest::newRow("2000x4000 r=0.5")  << QSize(2000, 4000) << QSize(1920, 3840);
        QTest::newRow("3840x1920 r=2")    << QSize(3840, 1920) << QSize(3840, 1920);
        QTest::newRow("1000x2000 r=0.5")  << QSize(1000, 2000) << QSize(1000, 2000);
        QTest::newRow("2001x1000 r>2")    << QSize(2001, 1000) << QSize(2001, 1000);
        QTest::newRow("1921x1921 square") << QSize(1921, 1921) << QSize(1920, 1920);
        // clang-format on
    }
    void sideRule()
    {
        QFETCH(QSize, input);
        QFETCH(QSize, expected);
        const QPixmap result
            = HomeworkUtils::adjustHomworkImage(solid(input.width(), input.height()), "png");
        QCOMPARE(result.size(), expected);
        QVERIFY(g_messages.isEmpty()); // a plain colour encodes far below 4 MiB
    }

    void nullImageIsReturnedUnchanged()
    {
        QVERIFY(HomeworkUtils::adjustHomworkImage(QPixmap(), "png").isNull());
        QVERIFY(g_messages.isEmpty());
    }

    // An unknown format encodes to nothing: the side rule applies, the loop stops at once.
    void unknownFormatEndsTheLoop()
    {
        QCOMPARE(HomeworkUtils::adjustHomworkImage(solid(4000, 3000), "nosuchformat").size(),
                 QSize(1920, 1440));
        QVERIFY(g_messages.isEmpty());
    }

    void encodedLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("rounds");
        // clang-format off
        //                           bytes              rounds
        QTest::newRow("on limit")  << qint64(4194304) << 0;
        QTest::newRow("one above") << qint64(4194305) << 1;
        // clang-format on
    }
    void encodedLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, rounds);
        const QPixmap input = pgmOfSize(bytes);
        QVERIFY(!input.isNull());
        // Proves that the helper's header arithmetic agrees with what Qt's writer produces;
        // without it the two rows might miss the boundary.
        QCOMPARE(pgmSize(input), bytes);
        const QPixmap result = HomeworkUtils::adjustHomworkImage(input, "pgm");
        QCOMPARE(g_messages.size(), rounds);
        QCOMPARE(result.width(), rounds == 0 ? input.width() : int(input.width() * 0.9));
        QVERIFY(pgmSize(result) <= 4194304);
        // The message carries the size measured before the round, which is why it equals the
        // input's size and not the result's.
        if (rounds)
            QCOMPARE(g_messages.first(),
                     QStringLiteral("--------------homework image compress size %1").arg(bytes));
    }

    // A strip that the side rule keeps: 1000 x 8000 grey is 8 MB as PGM and needs four
    // rounds, each cutting the width to int(width * 0.9).
    void severalRoundsFollowTheChain()
    {
        QImage image(1000, 8000, QImage::Format_Grayscale8);
        image.fill(90);
        const QPixmap result = HomeworkUtils::adjustHomworkImage(QPixmap::fromImage(image), "pgm");
        // The height stays 8 times the width, so the pixel bytes go 8000000, 6480000, 5248800,
        // 4251528, 3442688. The third round still leaves more than 4194304, the fourth does not.
        QCOMPARE(g_messages.size(), 4);
        QCOMPARE(result.width(), 656); // 1000 -> 900 -> 810 -> 729 -> 656
        QVERIFY(pgmSize(result) <= 4194304);
        // Steps back one round to show that the loop did not run too far: int(656 / 0.9) + 1 =
        // 729, and 729 x 5832 is still above the limit.
        QVERIFY(pgmSize(result.scaledToWidth(int(result.width() / 0.9) + 1)) > 4194304);
    }

    // Loading reduced by the decoder gives the image of the full decode and the side rule:
    // the same size and, to the eye, the same picture.
    void loadedReducedAsTheFullDecode_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("expected");
        // clang-format off
        //                               stored              orientation  expected
        QTest::newRow("4000x3000")    << QSize(4000, 3000) << 0 << QSize(1920, 1440);
        QTest::newRow("4032x3024")    << QSize(4032, 3024) << 0 << QSize(1920, 1440);
        // Odd sides show the rounding: 1440 * 4001 / 3001 is 1919.8, cut to 1919.
        QTest::newRow("4001x3001")    << QSize(4001, 3001) << 0 << QSize(1919, 1440);
        QTest::newRow("8000x6000")    << QSize(8000, 6000) << 0 << QSize(1920, 1440);
        QTest::newRow("6400x4800")    << QSize(6400, 4800) << 0 << QSize(1920, 1440);
        QTest::newRow("3200x2400")    << QSize(3200, 2400) << 0 << QSize(1920, 1440);
        QTest::newRow("2600x1950")    << QSize(2600, 1950) << 0 << QSize(1920, 1440);
        QTest::newRow("2100x1575")    << QSize(2100, 1575) << 0 << QSize(1920, 1440);
        QTest::newRow("2300x1725")    << QSize(2300, 1725) << 0 << QSize(1920, 1440);
        QTest::newRow("2500x8000")    << QSize(2500, 8000) << 0 << QSize(1920, 6144);
        // Orientation 6 is a quarter turn, so the stored 4000 x 3000 is seen as 3000 x 4000 and
        // the limit applies to the turned height.
        QTest::newRow("turned")       << QSize(4000, 3000) << 6 << QSize(1440, 1920);
        QTest::newRow("below limit")  << QSize(1600, 1200) << 0 << QSize(1600, 1200);
        // clang-format on
    }
    void loadedReducedAsTheFullDecode()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, expected);
        // A new picture on each run; the seed is logged so that a failing one can be built again.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo() << "photo seed" << seed;
        const QString path = TestEnv::home() + "/photo.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpegWithOrientation(photo(stored, seed), orientation));
        // Closing flushes the data to disk before the readers below open the file by its path.
        file.close();

        QImageReader full(path);
        // QImageReader ignores the orientation unless told otherwise; without this the "turned"
        // row would compare a lying picture with an upright one.
        full.setAutoTransform(true);
        const QPixmap before
            = HomeworkUtils::adjustHomworkImage(QPixmap::fromImage(full.read()), "jpg");
        const QPixmap after = HomeworkUtils::loadHomeworkImage(path, "jpg");
        QCOMPARE(before.size(), expected);
        // The sizes must match before psnr() may read both images row by row; a failed comparison
        // leaves the test here.
        QCOMPARE(after.size(), expected);
        const double db = psnr(before.toImage(), after.toImage());
        qInfo() << "PSNR" << db << "dB";
        QVERIFY2(db >= 40, qPrintable(QString::number(db)));
    }

    // A photograph that the rule only reduces is reduced while it is decoded and never held
    // whole; its pixels are those of the road that decodes it reduced into an image and
    // scales that smoothly.
    void reducedWhileDecodingAsTheImageRoad_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("cut");
        // clang-format off
        //                               stored              orientation cut
        QTest::newRow("4000x3000")    << QSize(4000, 3000) << 0 << false;
        QTest::newRow("4032x3024")    << QSize(4032, 3024) << 0 << false;
        QTest::newRow("4001x3001")    << QSize(4001, 3001) << 0 << false;
        QTest::newRow("8000x6000")    << QSize(8000, 6000) << 0 << false;
        QTest::newRow("2100x1575")    << QSize(2100, 1575) << 0 << false;
        QTest::newRow("2500x8000")    << QSize(2500, 8000) << 0 << false;
        QTest::newRow("3000x4000")    << QSize(3000, 4000) << 0 << false;
        QTest::newRow("turned")       << QSize(4000, 3000) << 6 << false;
        QTest::newRow("below limit")  << QSize(1600, 1200) << 0 << false;
        // Only the first three fifths of the file are written, so the decoder runs out of data
        // midway; both roads must still give the same pixels, the missing part included.
        QTest::newRow("cut short")    << QSize(4000, 3000) << 0 << true;
        // clang-format on
    }
    void reducedWhileDecodingAsTheImageRoad()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(bool, cut);
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo() << "photo seed" << seed;
        const QString path = TestEnv::home() + "/photo.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = jpegWithOrientation(photo(stored, seed), orientation);
        file.write(cut ? bytes.left(bytes.size() * 3 / 5) : bytes);
        file.close();

        // The reference takes the image road and is then encoded as JPEG too, so both sides carry
        // the same encoding loss and can be compared exactly. Both are decoded again, which makes
        // this a check of pixels and not of file bytes.
        QByteArray road;
        QBuffer buffer(&road);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setOptimizedWrite(true);
        QVERIFY(writer.write(HomeworkUtils::loadHomeworkImage(path, "jpg").toImage()));
        const QImage expected = QImage::fromData(road);
        const QImage reduced = QImage::fromData(HomeworkUtils::encodeHomeworkImage(path, "jpg"));
        QCOMPARE(reduced.size(), expected.size());
        QCOMPARE(reduced, expected);
    }

    void unreadableFileLoadsNull()
    {
        const QString path = TestEnv::home() + "/broken.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        QVERIFY(HomeworkUtils::loadHomeworkImage(path, "jpg").isNull());
        QVERIFY(HomeworkUtils::loadHomeworkImage(TestEnv::home() + "/missing.jpg", "jpg").isNull());
    }

    // The file for upload is the encoding that the size check measured: for a JPEG one with
    // optimised Huffman tables, smaller than a plain save and with every pixel as it was.
    void encodedJpegIsOptimised()
    {
        // At 1200 x 900 the side rule changes nothing, and the PNG source is lossless, so both
        // JPEGs start from the same pixels. The fixed seed keeps the size comparison below
        // repeatable.
        const QImage image = photo(QSize(1200, 900), 7);
        const QString source = TestEnv::home() + "/source.png";
        const QString plain = TestEnv::home() + "/plain.jpg";
        QVERIFY(image.save(source));
        QVERIFY(image.save(plain, "jpg"));
        const QByteArray encoded = HomeworkUtils::encodeHomeworkImage(source, "jpg");
        // Asks for a saving of more than 3 percent against the plain save.
        QVERIFY2(encoded.size() < QFileInfo(plain).size() * 0.97,
                 qPrintable(
                     QStringLiteral("%1 vs %2").arg(encoded.size()).arg(QFileInfo(plain).size())));
        // Optimised Huffman tables change only how the coefficients are packed, so the decoded
        // pixels must be identical.
        QCOMPARE(QImage::fromData(encoded), QImage(plain));

        const QString saved = TestEnv::home() + "/saved.jpg";
        QVERIFY(HomeworkUtils::saveHomeworkImage(encoded, saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encoded);
        QCOMPARE(QImage::fromData(HomeworkUtils::encodeHomeworkImage(source, "png")), image);
        QVERIFY(HomeworkUtils::encodeHomeworkImage(source, "nosuch").isEmpty());
        QVERIFY(
            HomeworkUtils::encodeHomeworkImage(TestEnv::home() + "/missing.png", "png").isEmpty());
        // Empty data, which is what a failed encoding returns, is refused and must leave no file
        // behind.
        QVERIFY(!HomeworkUtils::saveHomeworkImage(QByteArray(), TestEnv::home() + "/n.jpg"));
        QVERIFY(!QFileInfo::exists(TestEnv::home() + "/n.jpg"));
        // The folder "none" does not exist; saving reports failure rather than creating it.
        QVERIFY(!HomeworkUtils::saveHomeworkImage(encoded, TestEnv::home() + "/none/n.jpg"));
    }

    // The bytes for upload are the file that the rule's image saved gives, also for images
    // that a pixmap holds in another format than the decoder's (16 bits a channel, alpha).
    void encodedAsTheAdjustedPixmapSaves_data()
    {
        QTest::addColumn<int>("format");
        // clang-format off
        //                         format
        QTest::newRow("16 bits") << int(QImage::Format_RGBX64);
        QTest::newRow("alpha")   << int(QImage::Format_ARGB32);
        // clang-format on
    }
    void encodedAsTheAdjustedPixmapSaves()
    {
        QFETCH(int, format);
        // 2400 x 300 is a strip within the side limit, so the side rule leaves the size alone and
        // the rows differ in pixel format.
        QImage image = photo(QSize(2400, 300), 3).convertToFormat(QImage::Format(format));
        // Only the alpha row gets in here. The 16-bit row has 64 bits a pixel, which the QRgb cast
        // below would misread.
        if (image.hasAlphaChannel()) {
            for (int y = 0; y < image.height(); ++y) {
                // Alpha runs through 0 to 255 across the columns and repeats, so all levels occur.
                // Colour is kept even at alpha 0, where a premultiplied format would lose it.
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = (line[x] & 0xffffffu) | (uint(x % 256) << 24);
            }
        }
        const QString path = TestEnv::home() + "/deep.png";
        QVERIFY(image.save(path));
        // Makes sure the file really offers the format under test; if the PNG came back in another
        // one, the row would prove nothing.
        QCOMPARE(QImageReader(path).imageFormat(), image.format());

        QByteArray saved;
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(HomeworkUtils::adjustHomworkImage(QPixmap(path), "png").save(&buffer, "png"));
        // Compares the encoded bytes themselves, which is stricter than comparing decoded pixels.
        QCOMPARE(HomeworkUtils::encodeHomeworkImage(path, "png"), saved);
    }

    // An image whose encoding is above 4 MiB at the size the side rule leaves: the bytes
    // for upload come from the last round of the loop, within the limit, of the image the
    // loop ends with.
    void encodingAboveTheLimitLoops_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("noise");
        // clang-format off
        //                        format  noise
        QTest::newRow("pgm")   << "pgm" << false;
        QTest::newRow("jpeg")  << "jpg" << true;
        // clang-format on
    }
    void encodingAboveTheLimitLoops()
    {
        QFETCH(QString, format);
        QFETCH(bool, noise);
        // A strip that the side rule keeps.
        QImage image(1000, 9000, noise ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
        image.fill(90);
        if (noise) {
            const quint32 seed = QRandomGenerator::global()->generate();
            qInfo() << "noise seed" << seed;
            // Random pixels compress badly, which pushes the JPEG above the limit despite its
            // compression.
            QRandomGenerator random(seed);
            for (int y = 0; y < image.height(); ++y)
                random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
        }
        const QString path = TestEnv::home() + "/strip." + format;
        QVERIFY(image.save(path, nullptr, 92));
        // Drops the seed line logged above, which collect() recorded as well and which would count
        // as a round.
        g_messages.clear();

        const QByteArray encoded = HomeworkUtils::encodeHomeworkImage(path, format);
        const int rounds = g_messages.size();
        QVERIFY(rounds >= 1);
        // The grey strip has a fixed count: 729 x 6561 = 4782969 bytes is still too much after
        // three rounds, 656 x 5904 = 3873024 fits after the fourth. For noise the count depends on
        // the JPEG size, so it is only required to be at least one.
        if (!noise)
            QCOMPARE(rounds, 4);
        // Replays the width cuts for the counted rounds, truncating each time as the loop does; a
        // single 0.9 to the power of the rounds could end a pixel off.
        int width = 1000;
        for (int i = 0; i < rounds; ++i)
            width = int(width * 0.9);
        QVERIFY2(encoded.size() <= 4194304, qPrintable(QString::number(encoded.size())));
        QCOMPARE(QImage::fromData(encoded).width(), width);
    }

    void fileSuffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        // clang-format off
        //                            path                       suffix
        QTest::newRow("two dots")   << "/d/photo.final.JPG"    << "JPG";
        QTest::newRow("plain")      << "a.png"                 << "png";
        QTest::newRow("no dot")     << "/d/readme"             << "";
        QTest::newRow("dot folder") << "/d/some.folder/readme" << "";
        QTest::newRow("ends dot")   << "/d/name."              << "";
        QTest::newRow("drive")      << "C:/Users/x/img.jpeg"   << "jpeg";
        // clang-format on
    }
    void fileSuffix()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QCOMPARE(HomeworkUtils::getFileSuffix(path), suffix);
    }

    void foldersAreCreated()
    {
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Must stay ahead of the recursive removal: if the data folder lies outside the test home,
        // the test ends here and nothing is deleted.
        QVERIFY(appData.startsWith(TestEnv::home()));
        // Starts without the folder and its temp child, so the checks below show that the calls
        // create them.
        QDir(appData + "/homework").removeRecursively();
        const QString files = HomeworkUtils::getHomeworkFilesDir();
        QCOMPARE(files, QDir::toNativeSeparators(appData + "/homework"));
        QVERIFY(QFileInfo(files).isDir());
        const QString temp = HomeworkUtils::getHomeworkTempFilesDir();
        QCOMPARE(temp, QDir::toNativeSeparators(appData + "/homework/temp"));
        QVERIFY(QFileInfo(temp).isDir());
    }

    void namesStayInTheHomeworkFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        // clang-format off
        //                             name               allowed
        QTest::newRow("plain")       << "x.png"         << true;
        QTest::newRow("sub-folder")  << "2024/05/x.png" << true;
        QTest::newRow("dot part")    << "./x.png"       << true;
        QTest::newRow("empty")       << ""              << false;
        QTest::newRow("parent")      << "../x.png"      << false;
        QTest::newRow("absolute")    << "/etc/x.png"    << false;
        QTest::newRow("climbs back") << "a/../../x.png" << false;
        // A parent step is refused even where the cleaned path would stay inside: a/../x.png would
        // come out as x.png in the folder itself.
        QTest::newRow("inner climb") << "a/../x.png"    << false;
        QTest::newRow("backslashes") << "..\\x.png"     << false;
        QTest::newRow("folder link") << "out/x.png"     << false;
        QTest::newRow("file link")   << "linked.png"    << false;
        QTest::newRow("dangling")    << "dangling.png"  << false;
        // A link is no reason for refusal by itself; this one leads to a folder within the
        // homework folder, whereas the three before it point outside.
        QTest::newRow("inner link")  << "inside/x.png"  << true;
        QTest::newRow("the folder")  << "."             << false;
        // clang-format on
    }
    void namesStayInTheHomeworkFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        const QString root = HomeworkUtils::getHomeworkFilesDir();
        const QString outside = TestEnv::home() + "/outside";
        QDir().mkpath(outside);
        QDir().mkpath(root + "/real");
        // The setup is repeated for each row. From the second row on the links exist already and
        // creating them again fails, which is harmless, so the results are not checked.
        QFile::link(outside, root + "/out");
        QFile::link(outside + "/target.png", root + "/linked.png");
        // Opening for writing creates the empty target, so "linked.png" leads to a real file,
        // while the target of "dangling.png" is never made.
        QFile(outside + "/target.png").open(QIODevice::WriteOnly);
        QFile::link(outside + "/missing.png", root + "/dangling.png");
        QFile::link(root + "/real", root + "/inside");

        const QString path = HomeworkUtils::homeworkFilePath(name);
        // An empty path is the sign of refusal.
        QCOMPARE(!path.isEmpty(), allowed);
        // An allowed name gives the plain joined path: "./x.png" loses its dot part, but
        // "inside/x.png" keeps the link's name instead of the folder behind it.
        if (allowed)
            QCOMPARE(path, QDir::cleanPath(root + "/" + name));
        // Asking for a path must not leave a file outside, whichever name was given.
        QVERIFY(!QFileInfo::exists(outside + "/x.png"));
    }
};

VUN_TEST_MAIN(TestHomeworkUtils)
#include "tst_homeworkutils.moc"
