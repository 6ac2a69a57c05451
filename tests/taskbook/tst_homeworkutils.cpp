/*
 * Checks the homework image and path helpers: how pictures are shrunk by side length and encoded
 * size, how a suffix is cut, where folders are made and which names map to a path. A message
 * handler installed before the first test gathers info messages in g_messages, emptied before each
 * row, and the size tests read its count as the number of compression rounds. PGM makes exact
 * limits testable, since its length follows from width and height alone. The folder test confirms
 * that the data path lies below TestEnv::home() before it deletes anything.
 */
#include "homeworkutils.h"
#include "testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QtTest>

namespace {
QStringList g_messages;
// Null until initTestCase() stores the handler it replaced, hence the check before forwarding in
// collect().
QtMessageHandler g_previous = nullptr;

// Only info texts are kept, but every message is passed on, so the earlier handler still reports
// warnings as usual.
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
    // The header length depends on the digits of a height not known yet, so each width is tried
    // with every candidate length. The shortest is 13: 9 fixed bytes, 3 digits of width and 1 of
    // height.
    for (int w = 1920; w >= 100; --w) {
        for (int header = 13; header <= 22; ++header) {
            const qint64 pixels = bytes - header;
            if (pixels % w != 0)
                continue;
            const qint64 h = pixels / w;
            const int digits = QByteArray::number(w).size() + QByteArray::number(h).size();
            // A candidate counts only if the real header has that length. 912 x 4599 has 7 digits,
            // so 16 header bytes, and 4194288 + 16 = 4194304. The ratio demands a height of at
            // least twice the width; with a width up to 1920 the side rule then leaves the image
            // alone.
            if (header != 9 + digits || h > 9999 || double(w) / double(h) > 0.5)
                continue;
            QImage image(w, int(h), QImage::Format_Grayscale8);
            image.fill(128);
            return QPixmap::fromImage(image);
        }
    }
    // No size fits; encodedLimit() checks for this null result before it measures anything.
    return QPixmap();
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
    void initTestCase() { g_previous = qInstallMessageHandler(collect); }
    void init() { g_messages.clear(); }

    // With a width to height ratio strictly between 0.5 and 2 the longer side is held to 1920;
    // from 0.5 down and from 2 up the shorter side is. Smaller pictures are never enlarged.
    void sideRule_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("expected");
        // clang-format off
        //                                  input                expected
        QTest::newRow("1600x1200 below")  << QSize(1600, 1200) << QSize(1600, 1200);
        QTest::newRow("1920x1080 on")     << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("1920x1920 on")     << QSize(1920, 1920) << QSize(1920, 1920);
        QTest::newRow("2000x1500 one")    << QSize(2000, 1500) << QSize(1920, 1440);
        QTest::newRow("4000x3000 both")   << QSize(4000, 3000) << QSize(1920, 1440);
        QTest::newRow("3000x2000 both")   << QSize(3000, 2000) << QSize(1920, 1280);
        QTest::newRow("1500x2000 tall")   << QSize(1500, 2000) << QSize(1440, 1920);
        QTest::newRow("2400x1000 strip")  << QSize(2400, 1000) << QSize(2400, 1000);
        QTest::newRow("1000x4000 strip")  << QSize(1000, 4000) << QSize(1000, 4000);
        // The short side goes from 2500 to 1920, and the long one follows: 8000 * 1920 / 2500 =
        // 6144.
        QTest::newRow("2500x8000 strip")  << QSize(2500, 8000) << QSize(1920, 6144);
        // A ratio of exactly 2 already counts as a strip; otherwise this would give 1920 x 960.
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
        // Confirms the header arithmetic of pgmOfSize() against the real encoder; one byte off
        // would move the input to the other side of the limit.
        QCOMPARE(pgmSize(input), bytes);
        const QPixmap result = HomeworkUtils::adjustHomworkImage(input, "pgm");
        QCOMPARE(g_messages.size(), rounds);
        QCOMPARE(result.width(), rounds == 0 ? input.width() : int(input.width() * 0.9));
        QVERIFY(pgmSize(result) <= 4194304);
        // The message carries the size measured before the cut, so it equals the input's length.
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
        QCOMPARE(g_messages.size(), 4);
        // After three rounds 729 x 5832 is 4251528 pixels, still above 4194304, so the fourth is
        // needed.
        QCOMPARE(result.width(), 656); // 1000 -> 900 -> 810 -> 729 -> 656
        QVERIFY(pgmSize(result) <= 4194304);
        // int(656 / 0.9) + 1 is 729, the width one round earlier. Scaling back to it must exceed
        // the limit, which shows that the loop did not run a round too many.
        QVERIFY(pgmSize(result.scaledToWidth(int(result.width() / 0.9) + 1)) > 4194304);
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
        // Must stay ahead of the recursive delete: a failed check leaves the test before a folder
        // outside the test home is touched.
        QVERIFY(appData.startsWith(TestEnv::home()));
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
        // Refused although it would resolve to a place inside the folder: a ".." part is enough.
        QTest::newRow("inner climb") << "a/../x.png"    << false;
        QTest::newRow("backslashes") << "..\\x.png"     << false;
        QTest::newRow("folder link") << "out/x.png"     << false;
        QTest::newRow("file link")   << "linked.png"    << false;
        // The link's target does not exist, so a plain existence check would take the name for a
        // free one.
        QTest::newRow("dangling")    << "dangling.png"  << false;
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
        // Rows share these links. Once they exist, later calls fail and change nothing, so the
        // results are ignored.
        QFile::link(outside, root + "/out");
        QFile::link(outside + "/target.png", root + "/linked.png");
        // Opening for writing creates the empty target; missing.png is deliberately never created.
        QFile(outside + "/target.png").open(QIODevice::WriteOnly);
        QFile::link(outside + "/missing.png", root + "/dangling.png");
        QFile::link(root + "/real", root + "/inside");

        const QString path = HomeworkUtils::homeworkFilePath(name);
        QCOMPARE(!path.isEmpty(), allowed);
        // The path keeps the name as given, so "inside/x.png" is not rewritten to the link's
        // target.
        if (allowed)
            QCOMPARE(path, QDir::cleanPath(root + "/" + name));
        QVERIFY(!QFileInfo::exists(outside + "/x.png"));
    }
};

VUN_TEST_MAIN(TestHomeworkUtils)
#include "tst_homeworkutils.moc"
