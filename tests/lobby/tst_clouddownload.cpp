// The cloud download queue against a local HTTP server: three rows at once in arrival
// order, aborts, failures with their notice and no file, and what a row shows.
#include "corekit.h"
#include "httptestserver.h"
#include "pages/imclouddownloadlistitem.h"
#include "pages/imclouddownloadlistwidget.h"
#include "pages/imclouddownloadwidget.h"
#include "testenv.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

namespace {

// Drives the download queue through its public calls and through child widgets found by object
// name, while a local server gives complete, stalled, cut or reset answers. The fixture collects a
// queue's notices and counts in two lists, which are emptied before every test function and data
// row. Transfers run in the event loop, so the tests wait for the count to change before they look
// at files or requests. Texts, progress and icons are checked on single rows without a queue.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from passing as an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QList<ImCloudDownloadListItem *> rows(QWidget *queue)
{
    return queue->findChildren<ImCloudDownloadListItem *>();
}

// Matches on the file name of the row's target path, so names must be unique within a queue. The
// result is null once the row has left the queue, and the callers use it unchecked, so they ask
// while the row is still there.
ImCloudDownloadListItem *rowFor(QWidget *queue, const QString &name)
{
    for (ImCloudDownloadListItem *row : rows(queue)) {
        if (QFileInfo(row->filePath()).fileName() == name)
            return row;
    }
    return nullptr;
}

QString sizesText(ImCloudDownloadListItem *row)
{
    return row->findChild<QLabel *>("downloadSizesLabel")->text();
}

} // namespace

class TestCloudDownload : public QObject
{
    Q_OBJECT

    HttpTestServer server;
    QTemporaryDir folder;
    QStringList notices;
    QList<int> counts;

    // Must be called before files are added, or the first counts are missed. Both lists belong to
    // the fixture, so two queues in one test would write into the same ones.
    void listen(ImCloudDownloadListWidget &queue)
    {
        connect(&queue, &ImCloudDownloadListWidget::downloadFinishNotice, this,
                [this](const QString &text) { notices << text; });
        connect(&queue, &ImCloudDownloadListWidget::downloadCountChange, this,
                [this](int count) { counts << count; });
    }

    QString target(const QString &name) { return folder.filePath(name); }

private slots:
    void initTestCase()
    {
        // The expected sizes hold English separators, as in "1,023Byte" and "1.0KB", so the texts
        // must not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(server.start());
        QVERIFY(folder.isValid());
        HttpTestServer::Resource stalled;
        stalled.content = QByteArray(8192, 's');
        // Rows on these paths keep running until they are aborted, which lets a test hold the
        // three places busy for as long as it needs.
        stalled.stallAfter = 0;
        for (int i = 1; i <= 5; ++i)
            server.setResource(QString("/stalled/%1").arg(i), stalled);
    }

    void init()
    {
        // The request log is emptied too, because tests compare its total size; the resources set
        // on the server stay.
        notices.clear();
        counts.clear();
        server.clearRequests();
    }

    // Five files: the three oldest start at once, each end starts the next in arrival order.
    void threeAtOnceThenOnePerEnd()
    {
        for (int i = 1; i <= 5; ++i) {
            HttpTestServer::Resource file;
            // Each file has its own length and fill byte, 300001 times '1' for the first and
            // 300005 times '5' for the last, so swapped or shortened contents show up in the
            // comparison.
            file.content = QByteArray(300000 + i, char('0' + i));
            server.setResource(QString("/files/%1.bin").arg(i), file);
        }
        // At every change of the queue: (rows ended, rows ever started).
        QList<QPair<int, int>> seen;
        {
            ImCloudDownloadListWidget queue;
            listen(queue);
            int ended = 0;
            // Counting ends by the notice relies on the queue sending the notice before the count
            // change of the same end.
            connect(&queue, &ImCloudDownloadListWidget::downloadFinishNotice, &queue,
                    [&] { ++ended; });
            connect(&queue, &ImCloudDownloadListWidget::downloadCountChange, &queue, [&] {
                // A row that has ended must no longer be a child of the queue here, or it would be
                // counted twice. After the first end, one ended row plus three started ones gives
                // 4.
                int started = ended;
                for (ImCloudDownloadListItem *row : rows(&queue))
                    started += row->isStarted() ? 1 : 0;
                seen.append({ ended, started });
            });
            for (int i = 1; i <= 5; ++i)
                queue.addDownloadFile(server.url(QString("/files/%1.bin").arg(i)).toString(),
                                      target(QString("%1.bin").arg(i)), QString());
            QCOMPARE(queue.downloadCount(), 5);
            // The fourth row is added while three are running, so it still shows its waiting text;
            // no events have been processed since the adding.
            QCOMPARE(sizesText(rowFor(&queue, "4.bin")), QStringLiteral("Waiting start"));
            QVERIFY(rowFor(&queue, "3.bin")->isStarted());
            QTRY_COMPARE(queue.downloadCount(), 0);
        }
        // The first five pairs come from adding: rows four and five change the count but start
        // nothing. In the next five, each end has already started its successor when the count is
        // sent, until none is waiting and the second number stays at 5.
        const QList<QPair<int, int>> expected
            = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 3 }, { 0, 3 },
                { 1, 4 }, { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } };
        QCOMPARE(seen, expected);
        QCOMPARE(counts, (QList<int> { 1, 2, 3, 4, 5, 4, 3, 2, 1, 0 }));
        for (int i = 1; i <= 5; ++i) {
            QCOMPARE(contentOf(target(QString("%1.bin").arg(i))),
                     QByteArray(300000 + i, char('0' + i)));
            QVERIFY(notices.contains(QString("%1.bin download success").arg(i)));
        }
    }

    // Aborting a running row ends it without a notice and starts the next; a waiting row
    // leaves without a request.
    void abortRunningAndWaiting()
    {
        ImCloudDownloadListWidget queue;
        listen(queue);
        for (int i = 1; i <= 5; ++i)
            queue.addDownloadFile(server.url(QString("/stalled/%1").arg(i)).toString(),
                                  target(QString("stalled%1").arg(i)), QString());
        QTRY_COMPARE(server.requests().size(), 3);
        // The waiting row goes first, while all three places are taken, so its leaving cannot
        // start another. Aborting the first row then frees a place for the fourth, which makes the
        // fourth request.
        rowFor(&queue, "stalled5")->findChild<QPushButton *>("abortBtn")->click();
        QTRY_COMPARE(queue.downloadCount(), 4);
        rowFor(&queue, "stalled1")->findChild<QPushButton *>("abortBtn")->click();
        QTRY_COMPARE(queue.downloadCount(), 3);
        QTRY_COMPARE(server.requests().size(), 4);
        // Leaves time for an unwanted request or a late notice to appear before their absence is
        // checked.
        QTest::qWait(100);
        QCOMPARE(server.requests("GET", "/stalled/4").size(), 1);
        QCOMPARE(server.requests("GET", "/stalled/5").size(), 0);
        QCOMPARE(notices, QStringList());
        QVERIFY(!QFile::exists(target("stalled1")));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cut");
        // The value -1 stands for no reset. With 100 the connection breaks early in a body of
        // 100000 bytes.
        QTest::addColumn<qint64>("resetAfter");
        QTest::addColumn<bool>("unwritable");

        // clang-format off
        //                             status    cut      resetAfter     unwritable
        QTest::newRow("404")        << 404 << false << qint64(-1)  << false;
        QTest::newRow("cut body")   << 200 << true  << qint64(-1)  << false;
        QTest::newRow("reset")      << 200 << false << qint64(100) << false;
        QTest::newRow("unwritable") << 200 << false << qint64(-1)  << true;
        // clang-format on
    }

    // A failed transfer leaves a "download failed" notice, no file, and a file that was
    // there unchanged.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(bool, cut);
        QFETCH(qint64, resetAfter);
        QFETCH(bool, unwritable);
        HttpTestServer::Resource file;
        file.status = status;
        file.content = QByteArray(100000, 'n');
        if (cut) {
            // The connection closes after 100000 of 200000 announced bytes.
            file.omitContentLength = true;
            file.headers = { { "Content-Length", "200000" } };
        }
        file.resetAfter = resetAfter;
        server.setResource("/broken.pdf", file);

        QTemporaryDir dir;
        QString path = dir.filePath("kept.pdf");
        if (unwritable) {
            // A plain file sits where the parent folder should be, so the target cannot be
            // created, whatever rights the test runs with.
            QFile blocker(dir.filePath("notafolder"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = dir.filePath("notafolder/kept.pdf");
        } else {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old content shows that a failed transfer does not touch an existing target, not
            // even with the part that did arrive.
            old.write("old");
        }
        ImCloudDownloadListWidget queue;
        listen(queue);
        queue.addDownloadFile(server.url("/broken.pdf").toString(), path, QString());
        QTRY_COMPARE(queue.downloadCount(), 0);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.at(0).startsWith("kept.pdf download failed,"), qPrintable(notices.at(0)));
        if (unwritable)
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(contentOf(path), QByteArray("old"));
        // One file must remain, the old target or the blocker. A partial file left behind would
        // make two, and hidden ones are counted as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");

        // clang-format off
        //                      received               total                  sizes text
        QTest::newRow("bytes")   << qint64(0)          << qint64(1023)       << "0Byte/1,023Byte";
        // Each number picks its unit by itself. 1048575 is one byte short of a megabyte, so it
        // stays in KB, and 1048575 / 1024 = 1023.999 rounds to 1,024.0.
        QTest::newRow("kb")      << qint64(1024)       << qint64(1048575)    << "1.0KB/1,024.0KB";
        QTest::newRow("mb")      << qint64(1048576)    << qint64(1073741823) << "1.0MB/1,024.0MB";
        QTest::newRow("gb")      << qint64(1073741824) << qint64(5368709120) << "1.0GB/5.0GB";
        // A total of -1 is printed as it is, and the bar is left unchecked for this row because
        // there is no ratio to compare.
        QTest::newRow("unknown") << qint64(10)         << qint64(-1)         << "10Byte/-1Byte";
        // clang-format on
    }

    // Sizes in the row, and the bar kept in int range past 2 GiB.
    void formatSize()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        ImCloudDownloadListItem row;
        // The slot is called by name, so a changed name or parameter type shows up only at run
        // time; that is why the result of the call is verified.
        QVERIFY(QMetaObject::invokeMethod(&row, "setDownloadProgress", Q_ARG(qlonglong, received),
                                          Q_ARG(qlonglong, total)));
        QCOMPARE(sizesText(&row), text);
        auto *bar = row.findChild<QProgressBar *>("downloadProgressBar");
        if (total > 0) {
            QVERIFY(bar->maximum() > 0);
            QVERIFY(bar->value() >= 0 && bar->value() <= bar->maximum());
            // A total of 5368709120 does not fit the bar's int range, so the bar may hold scaled
            // values. Only the ratio counts: 1073741824 of 5368709120 must show as 0.2, within
            // 0.001.
            QVERIFY(qAbs(double(bar->value()) / bar->maximum() - double(received) / total) < 0.001);
        }
    }

    void speed()
    {
        ImCloudDownloadListItem row;
        // The arguments are bytes and milliseconds: 3 MB in 2000 ms gives 1.5MB/s.
        QVERIFY(QMetaObject::invokeMethod(&row, "setDownloadSpeed", Q_ARG(qlonglong, 3 * 1048576),
                                          Q_ARG(qlonglong, 2000)));
        QCOMPARE(row.findChild<QLabel *>("downloadSpeedLabel")->text(), QStringLiteral("1.5MB/s"));
        // With no time elapsed there is no speed to work out, so the row keeps its previous text.
        QVERIFY(QMetaObject::invokeMethod(&row, "setDownloadSpeed", Q_ARG(qlonglong, 5),
                                          Q_ARG(qlonglong, 0)));
        QCOMPARE(row.findChild<QLabel *>("downloadSpeedLabel")->text(), QStringLiteral("1.5MB/s"));
    }

    void fileTypeIcon_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("icon");

        // clang-format off
        //                       file          icon
        QTest::newRow("mp4")  << "a.mp4"    << "file_video";
        QTest::newRow("docx") << "a.docx"   << "file_word";
        QTest::newRow("go")   << "a.go"     << "file_txt";
        QTest::newRow("aac")  << "a.aac"    << "file_audio";
        QTest::newRow("pptm") << "a.pptm"   << "file_ppt";
        QTest::newRow("pdf")  << "a.pdf"    << "file_pdf";
        QTest::newRow("PDF")  << "a.PDF"    << "file_default";
        QTest::newRow("png")  << "a.png"    << "file_image";
        QTest::newRow("qip")  << "a.qip"    << "file_vun";
        QTest::newRow("none") << "README"   << "file_default";
        QTest::newRow("zip")  << "a.tar.gz" << "file_default";
        // clang-format on
    }

    // The row's icon by the file's suffix, compared case-sensitively.
    void fileTypeIcon()
    {
        QFETCH(QString, file);
        QFETCH(QString, icon);
        ImCloudDownloadListItem row;
        // The row is filled without being started here, so nothing has to answer at this address.
        row.setDownloadFile("http://127.0.0.1:9/x", folder.filePath(file), QString());
        const QImage shown
            = row.findChild<QLabel *>("fileTypeIconLabel")->pixmap(Qt::ReturnByValue).toImage();
        // Size and transformation mode must match the row's own scaling, since the images are
        // compared pixel by pixel.
        const QImage expected = VunUtils::loadFromPath(":/chat/images/chat/" + icon + ".svg")
                                    .scaled(58, 58, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .toImage();
        // Without this check an icon missing from the resources could pass, as two null images
        // compare equal.
        QVERIFY(!expected.isNull());
        // Images of different formats do not compare equal even when they look the same, so both
        // are brought to one format.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
    }

    // The bubble's picture is drawn as nine parts with 15-pixel margins: the parts that are
    // stretched hold no corner (else the rounded corners are drawn as steps along the
    // bubble's sides), only the shadow's straight run and the white body.
    void bubblePictureStretchesEvenly()
    {
        const QImage picture = QImage(":/imclouddownload/images/ImCloudDownload/bubble-meeting.png")
                                   .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!picture.isNull());
        const int m = 15;
        QVERIFY(picture.width() > 2 * m && picture.height() > 2 * m);
        const auto differ = [](QRgb a, QRgb b) {
            return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                        qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
        };
        int edges = 0;
        int centre = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool midX = x >= m && x < picture.width() - m;
                const bool midY = y >= m && y < picture.height() - m;
                if (midX && midY)
                    centre = qMax(centre, differ(picture.pixel(x, y), picture.pixel(m, m)));
                else if (midX) // top and bottom edges, stretched sideways
                    edges = qMax(edges, differ(picture.pixel(x, y), picture.pixel(m, y)));
                else if (midY) // left and right edges, stretched up and down
                    edges = qMax(edges, differ(picture.pixel(x, y), picture.pixel(x, m)));
            }
        }
        QCOMPARE(centre, 0);
        QVERIFY2(edges <= 6, qPrintable(QString::number(edges)));
    }

    // The bubble re-emits the queue's count and notices.
    void bubbleForwardsTheQueue()
    {
        HttpTestServer::Resource file;
        file.content = "abc";
        server.setResource("/small.txt", file);
        ImCloudDownloadWidget bubble;
        QCOMPARE(bubble.size(), QSize(370, 430));
        QSignalSpy count(&bubble, &ImCloudDownloadWidget::downloadCountChange);
        QSignalSpy notice(&bubble, &ImCloudDownloadWidget::downloadFinishNotice);
        bubble.addDownloadFile(server.url("/small.txt").toString(), target("small.txt"), QString());
        QTRY_COMPARE(notice.size(), 1);
        QCOMPARE(notice.at(0).at(0).toString(), QStringLiteral("small.txt download success"));
        // One count for adding and one for the end. It is checked without waiting, so the last
        // count must follow the notice before control returns to the test.
        QCOMPARE(count.size(), 2);
        QCOMPARE(count.at(1).at(0).toInt(), 0);
        QCOMPARE(bubble.downloadCount(), 0);
    }
};

VUN_TEST_MAIN(TestCloudDownload)

#include "tst_clouddownload.moc"
