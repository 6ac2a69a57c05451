// The page upload loop of the homework pages: the pick's refusals with real PNG fixtures,
// the uploads one by one to the test server's upload endpoint with real JPEGs, the answers
// by key, and a widget that goes away in the middle of a batch.
#include "corekit/vunsettings.h"
#include "homeworkpagefixture.h"
#include "homeworksubwidget.h"
#include "homeworkwidget.h"
#include "previewfixture.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <functional>

using PageFixture::calls;
using PageFixture::eval;

namespace {

// Computes the checksum that PNG chunks carry, bit by bit and without a table, which is fast
// enough for these tiny inputs.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // The term 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds one PNG chunk: data length, type, data and checksum. The length counts the data only,
// while the checksum covers type and data. QDataStream writes big-endian by default, as PNG
// requires. An empty IEND chunk thus takes 4 + 4 + 0 + 4 = 12 bytes.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(data.size());
    out += type + data;
    // The first stream still stands at byte 4, since type and data were added behind its back, and
    // would overwrite them. A second stream in append mode writes at the real end.
    QDataStream tail(&out, QIODevice::Append);
    tail << crc32(type + data);
    return out;
}

// A PNG of a few bytes whose header claims `size`: decoding it would take gigabytes.
QByteArray claimingPng(const QSize &size)
{
    // The header data is 13 bytes: width and height with 4 each, then bit depth 8, colour type 2
    // for RGB, and three zero bytes. At 60000 x 60000 the pixels alone would need 10.8 GB, so the
    // size has to be judged from this header.
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream << quint32(size.width()) << quint32(size.height()) << quint8(8) << quint8(2) << quint8(0)
           << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", QByteArray(16, '\0')) + chunk("IEND", QByteArray());
}

// A photo-like JPEG: a gradient with some structure, so that it encodes as photos do.
QByteArray photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // RGB32 stores one QRgb for each pixel, so a scan line can be filled directly.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255) / size.width(), (y * 255) / size.height(), (x ^ y) & 0xff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 90);
    return bytes;
}

// A strip of noise that the side rule keeps and whose JPEG stays above 4 MiB.
QByteArray noiseStrip()
{
    QImage image(1000, 9000, QImage::Format_RGB32);
    QRandomGenerator random(17);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 92);
    return bytes;
}

// Zeros after the end of the image do not disturb a PNG reader, so the file stays readable while
// its size is set to the byte. The wanted size must not be below the current one.
QByteArray padded(QByteArray bytes, qint64 size)
{
    bytes.append(QByteArray(int(size - bytes.size()), '\0'));
    return bytes;
}

// The record the page is expected to receive for one upload. The fixed values q, L, M and S have
// to match what Fixture::uploadAnswer() puts into its reply.
QJsonObject recordFor(const QString &path, const QString &src)
{
    return QJsonObject { { "path", path },
                         { "src", src },
                         { "qal", "q" },
                         { "viewsrc",
                           QJsonObject { { "Lpic", "L" }, { "Mpic", "M" }, { "Spic", "S" } } } };
}

// QJsonObject keeps its keys sorted, so equal objects give equal text and the answers can be
// compared as strings.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestHomeworkUpload : public QObject
{
    Q_OBJECT

    PageFixture::Service service;
    PageFixture::ListWidget lists;
    Fixture::Boxes boxes;
    QTemporaryDir pictures;
    QList<QByteArray> answers; // the upload endpoint's answers in turn (the last repeats)
    std::function<void(int)> onUpload; // runs as upload n arrives, before it is answered
    bool holdUploads = false; // the uploads wait for service.server.answerHeld()
    int uploadCount = 0;
    int picks = 0;
    QStringList picked;

    QString picture(const QString &name) const { return pictures.filePath(name); }

    void pick(const QStringList &names)
    {
        picked.clear();
        for (const QString &name : names)
            picked << picture(name);
    }

    QList<HttpTestServer::Request> uploads() const { return service.uploads(); }

    HomeworkWidget *openList() { return lists.open(); }

    // A reply with code 1 that names the image after its number: n = 1 gives sub/d1/n1.jpg with
    // the path p1. Both %1 marks are filled by the same arg() call.
    static QByteArray success(int n)
    {
        return Fixture::uploadAnswer(1, QStringLiteral("sub/d%1/n%1.jpg").arg(n),
                                     QStringLiteral("p%1").arg(n));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start());
        QVERIFY(pictures.isValid());
        connect(&service.server, &HttpTestServer::requestReceived, this,
                [this](const HttpTestServer::Request &request) {
                    if (request.method != "POST" || request.path != "/homework/upload")
                        return;
                    const int n = uploadCount++;
                    HttpTestServer::Resource answer;
                    answer.content
                        = answers.value(n, answers.isEmpty() ? success(n) : answers.last());
                    answer.hold = holdUploads;
                    service.server.setResource("/homework/upload", answer, "POST");
                    if (onUpload)
                        onUpload(n);
                });
        const QByteArray small = Fixture::imageBytes(QSize(40, 30), Qt::blue);
        Fixture::writeFile(picture("small.png"), small);
        Fixture::writeFile(picture("small2.png"), Fixture::imageBytes(QSize(30, 40), Qt::red));
        Fixture::writeFile(picture("exact25.png"), padded(small, 26214400));
        Fixture::writeFile(picture("over25.png"), padded(small, 26214401));
        Fixture::writeFile(picture("w10000.png"), Fixture::imageBytes(QSize(10000, 1), Qt::gray));
        Fixture::writeFile(picture("w10001.png"), Fixture::imageBytes(QSize(10001, 1), Qt::gray));
        Fixture::writeFile(picture("h10001.png"), Fixture::imageBytes(QSize(1, 10001), Qt::gray));
        Fixture::writeFile(picture("claims.png"), claimingPng(QSize(60000, 60000)));
        Fixture::writeFile(picture("bigwide.png"),
                           padded(Fixture::imageBytes(QSize(10001, 1), Qt::gray), 26214401));
        Fixture::writeFile(picture("unreadable.jpg"), "this is no image");
        const QByteArray whole = photo(QSize(640, 480));
        Fixture::writeFile(picture("cut.jpg"), whole.left(whole.size() * 3 / 5));
        Fixture::writeFile(picture("large.jpg"), photo(QSize(2500, 1875)));
        Fixture::writeFile(picture("vga.jpg"), photo(QSize(640, 480)));
        Fixture::writeFile(picture("mid.jpg"), photo(QSize(1200, 900)));
        const QByteArray big = photo(QSize(4000, 3000));
        Fixture::writeFile(picture("big.jpg"), big);
        Fixture::writeFile(picture("cutbig.jpg"), big + whole.left(whole.size() * 3 / 5));
        Fixture::writeFile(picture("noise.jpg"), noiseStrip());
        FileChooser::setListChooser([this](const FileChooser::Request &request) {
            ++picks;
            Q_ASSERT(request.kind == FileChooser::Kind::OpenImages);
            return picked;
        });
    }

    void init()
    {
        Fixture::resetHomework();
        service.server.clearRequests();
        answers.clear();
        onUpload = nullptr;
        holdUploads = false;
        uploadCount = 0;
        picks = 0;
        boxes = Fixture::Boxes();
        boxes.install();
    }

    void pickIsRefusedOrPasses_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("box"); // empty: the pick passes and is uploaded
        const QString count = "The number remaining of choose images is not more than %1";
        const QString size = "The image size cannot exceed 25M: %1";
        const QString pixels = "The height or width of the image cannot exceed 10000px: %1";
        // clang-format off
        //                             json          files                                        box
        QTest::newRow("max absent")   << "{}"        << QStringList { "small.png" }                << count.arg(0);
        QTest::newRow("max 0")        << "{\"max\":0}" << QStringList { "small.png" }              << count.arg(0);
        QTest::newRow("too many")     << "{\"max\":1}" << QStringList { "small.png", "small2.png" } << count.arg(1);
        QTest::newRow("25 MiB")       << "{\"max\":9}" << QStringList { "exact25.png" }            << QString();
        QTest::newRow("25 MiB + 1")   << "{\"max\":9}" << QStringList { "over25.png" }             << size.arg("\"over25.png\"");
        QTest::newRow("10000 px")     << "{\"max\":9}" << QStringList { "w10000.png" }             << QString();
        QTest::newRow("10001 wide")   << "{\"max\":9}" << QStringList { "small.png", "w10001.png" } << pixels.arg("\"w10001.png\"");
        QTest::newRow("10001 high")   << "{\"max\":9}" << QStringList { "h10001.png" }             << pixels.arg("\"h10001.png\"");
        QTest::newRow("claims 60000") << "{\"max\":9}" << QStringList { "claims.png" }             << pixels.arg("\"claims.png\"");
        QTest::newRow("big and wide") << "{\"max\":9}" << QStringList { "over25.png", "small.png", "bigwide.png" }
                                      << size.arg("\"over25.png\",\"bigwide.png\"");
        // clang-format on
    }
    void pickIsRefusedOrPasses()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, files);
        QFETCH(QString, box);
        HomeworkWidget *widget = lists.open();
        VunWebView *view = widget->getWebView();
        pick(files);

        eval(view, QString("hw.imgsUpload('%1', 'up')").arg(json));
        QTRY_COMPARE(picks, 1);
        if (box.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(calls(view).size(), 1, 20000);
            QCOMPARE(calls(view).at(0).toArray().at(0).toString(), QStringLiteral("up"));
            QCOMPARE(boxes.shown, QStringList());
            QCOMPARE(uploads().size(), files.size());
        } else {
            QCOMPARE(boxes.shown, QStringList { "Information|" + box });
            QTest::qWait(200);
            QCOMPARE(calls(view), QJsonArray());
            QCOMPARE(uploads().size(), 0);
        }
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Idle);
        // The folder of the first file is where the next dialog starts.
        QCOMPARE(VunSettings::instance()->getSaveAsFilesPath(), pictures.path());
    }

    // A file that is no image passes the checks; its shrunk image cannot be saved. A JPEG
    // cut in its scan data decodes, grey below the cut, and goes the same way.
    void unreadableFileEndsTheBatch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("no image") << "unreadable.jpg";
        QTest::newRow("cut jpeg") << "cut.jpg";
        QTest::newRow("cut behind") << "cutbig.jpg"; // a whole photo, a cut one behind it
    }
    void unreadableFileEndsTheBatch()
    {
        QFETCH(QString, file);
        HomeworkWidget *widget = openList();
        pick({ file });
        if (file.startsWith("cut"))
            QTest::ignoreMessage(QtInfoMsg,
                                 qPrintable("homework image cut short: " + picture(file)));
        QTest::ignoreMessage(QtInfoMsg, "homework image save failed");
        eval(widget->getWebView(), "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Idle);
        QTRY_VERIFY(picks == 1 && widget->batchState() == HomeworkBaseWidget::Batch::Idle);
        QTest::qWait(200);
        QCOMPARE(calls(widget->getWebView()), QJsonArray());
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(uploads().size(), 0);
    }

    // Three photos go up one by one, shrunk; the answer lists their records in pick order,
    // and each upload is kept under its server name.
    void uploadsInPickOrder()
    {
        HomeworkWidget *widget = openList();
        VunWebView *view = widget->getWebView();
        pick({ "large.jpg", "vga.jpg", "mid.jpg" });
        int busyAtUpload = 0;
        onUpload = [&](int) { busyAtUpload += uploads().size() == uploadCount; };

        eval(view, "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(calls(view).size(), 1, 30000);
        const QJsonArray list { recordFor("p0", "sub/d0/n0.jpg"), recordFor("p1", "sub/d1/n1.jpg"),
                                recordFor("p2", "sub/d2/n2.jpg") };
        QCOMPARE(calls(view).at(0), (QJsonArray { "up", compact({ { "list", list } }) }));

        const QList<HttpTestServer::Request> sent = uploads();
        QCOMPARE(sent.size(), 3);
        const QList<int> widths { 1920, 640, 1200 };
        const QRegularExpression tempName("filename=\"\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-"
                                          "f]{4}-[0-9a-f]{12}\\}\\.jpg\"");
        for (int i = 0; i < 3; ++i) {
            const QByteArray file = Fixture::filePart(sent.at(i).body);
            QCOMPARE(QImage::fromData(file).width(), widths.at(i));
            QVERIFY(tempName.match(QString::fromLatin1(sent.at(i).body)).hasMatch());
            QCOMPARE(
                Fixture::readFile(Fixture::homework() + QStringLiteral("/sub/d%1/n%1.jpg").arg(i)),
                file);
        }
        QCOMPARE(busyAtUpload, 3); // each upload began only after the previous answer
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Idle);
    }

    // A photo whose encoding is above 4 MiB after the side rule goes up as the encoding loop
    // leaves it: within the limit, narrower, and the very file the homework folder keeps.
    void encodingAboveTheLimitGoesUpWithin()
    {
        HomeworkWidget *widget = openList();
        pick({ "noise.jpg" });
        eval(widget->getWebView(), "hw.imgsUpload('{\"max\":1}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(calls(widget->getWebView()).size(), 1, 30000);
        const QByteArray file = Fixture::filePart(uploads().at(0).body);
        QVERIFY2(file.size() <= 4194304, qPrintable(QString::number(file.size())));
        QVERIFY(QImage::fromData(file).width() < 1000);
        QCOMPARE(Fixture::readFile(Fixture::homework() + "/sub/d0/n0.jpg"), file);
    }

    // A failed upload ends the batch with the gateway's text and no answer; what was
    // uploaded before stays.
    void secondOfThreeFails()
    {
        HomeworkWidget *widget = openList();
        pick({ "vga.jpg", "mid.jpg", "small.png" });
        answers = { success(0), Fixture::uploadAnswer(7, "x.jpg"), success(2) };
        eval(widget->getWebView(), "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, 30000);
        QCOMPARE(boxes.shown.at(0), QStringLiteral("Information|Upload image error (7)"));
        QTest::qWait(300);
        QCOMPARE(uploads().size(), 2);
        QCOMPARE(calls(widget->getWebView()), QJsonArray());
        QVERIFY(QFile::exists(Fixture::homework() + "/sub/d0/n0.jpg"));
        QVERIFY(!QFile::exists(Fixture::homework() + "/x.jpg"));
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Idle);
    }

    // A success reply whose name would leave the homework folder, or without an image, is
    // a failed upload.
    void refusedSuccessReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // clang-format off
        //                         reply
        QTest::newRow("parent")   << Fixture::uploadAnswer(1, "../../escape.jpg");
        QTest::newRow("absolute") << Fixture::uploadAnswer(1, QDir::tempPath() + "/escape.jpg");
        QTest::newRow("no image") << QByteArray("{\"errorNo\":1}");
        // clang-format on
    }
    void refusedSuccessReplies()
    {
        QFETCH(QByteArray, reply);
        HomeworkWidget *widget = openList();
        pick({ "vga.jpg" });
        answers = { reply };
        eval(widget->getWebView(), "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, 30000);
        QVERIFY(boxes.shown.at(0).startsWith("Information|Upload image error"));
        QTest::qWait(200);
        QCOMPARE(calls(widget->getWebView()), QJsonArray());
        QVERIFY(!QFile::exists(Fixture::homework() + "/../../escape.jpg"));
        QVERIFY(!QFile::exists(QDir::tempPath() + "/escape.jpg"));
        QCOMPARE(Fixture::filesBelow(Fixture::homework()).filter(QRegularExpression("^[^t]")),
                 QStringList());
    }

    // A view opened while a batch runs answers its own key; a second pick is refused and
    // the batch still answers the key that started it.
    void eachKeyGetsItsOwnAnswer()
    {
        HomeworkWidget *widget = openList();
        VunWebView *view = widget->getWebView();
        Fixture::writeFile(Fixture::homework() + "/a.png",
                           Fixture::imageBytes(QSize(30, 20), Qt::green));
        const QJsonObject shown = Fixture::record("p", "a.png", "a.png");
        pick({ "vga.jpg", "mid.jpg" });
        onUpload = [&](int n) {
            if (n != 0)
                return;
            widget->imgsView(compact({ { "index", 0 },
                                       { "actions", QJsonArray { "edit" } },
                                       { "list", QJsonArray { shown } } }),
                             "view");
            widget->imgsUpload("{\"max\":3}", "second");
        };
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("homework images upload refused"));
        eval(view, "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(calls(view).size(), 1, 30000);
        QCOMPARE(calls(view).at(0).toArray().at(0).toString(), QStringLiteral("up"));
        QCOMPARE(QJsonDocument::fromJson(calls(view).at(0).toArray().at(1).toString().toUtf8())
                     .object()
                     .value("list")
                     .toArray()
                     .size(),
                 2);
        QCOMPARE(picks, 1);

        HomeworkImagePreview *preview = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            preview = preview ? preview : qobject_cast<HomeworkImagePreview *>(top);
        QVERIFY(preview);
        preview->findChild<QPushButton *>("closeBtn")->click();
        QTRY_COMPARE(calls(view).size(), 2);
        QCOMPARE(calls(view).at(1),
                 (QJsonArray { "view", compact({ { "list", QJsonArray { shown } } }) }));
    }

    // The shrink of a large photo leaves the GUI thread free.
    void shrinkLeavesTheGuiThreadFree()
    {
        HomeworkWidget *widget = openList();
        pick({ "big.jpg" });
        int ticksWhileShrinking = 0;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, [&] {
            ticksWhileShrinking += widget->batchState() == HomeworkBaseWidget::Batch::Shrinking;
        });
        ticker.start();
        eval(widget->getWebView(), "hw.imgsUpload('{\"max\":1}', 'up')");
        QTRY_COMPARE_WITH_TIMEOUT(calls(widget->getWebView()).size(), 1, 30000);
        QVERIFY2(ticksWhileShrinking >= 3, qPrintable(QString::number(ticksWhileShrinking)));
        QCOMPARE(QImage::fromData(Fixture::filePart(uploads().at(0).body)).size(),
                 QSize(1920, 1440));
    }

    // The busy indicator goes at its limit (a short one here); the upload it showed goes on
    // and is answered.
    void spinnerLimitLeavesTheUpload()
    {
        HomeworkWidget *widget = openList();
        VunWebView *view = widget->getWebView();
        auto *spinner = widget->findChild<WaitingSpinnerWidget *>();
        QVERIFY(spinner);
        widget->setSpinnerLimit(300);
        pick({ "vga.jpg" });
        holdUploads = true;
        eval(view, "hw.imgsUpload('{\"max\":1}', 'up')");
        QTRY_VERIFY_WITH_TIMEOUT(service.server.holding(), 20000);
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Uploading);
        QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), 5000); // long before the real limit
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Uploading);
        HttpTestServer::Resource answer;
        answer.content = success(0);
        service.server.answerHeld(answer);
        QTRY_COMPARE_WITH_TIMEOUT(calls(view).size(), 1, 20000);
        QCOMPARE(calls(view).at(0).toArray().at(0).toString(), QStringLiteral("up"));
        QCOMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Idle);
        widget->setSpinnerLimit(HomeworkBaseWidget::kSpinnerLimitMs);
    }

    // The widget goes away while its image shrinks, or while it uploads: nothing follows.
    // The batch starts at the bridge's slot: a page of its own would only cost a new view.
    void widgetGoneMidBatch_data()
    {
        QTest::addColumn<bool>("duringUpload");
        QTest::newRow("shrinking") << false;
        QTest::newRow("uploading") << true;
    }
    void widgetGoneMidBatch()
    {
        QFETCH(bool, duringUpload);
        QPointer<HomeworkWidget> widget(new HomeworkWidget);
        pick({ "big.jpg", "vga.jpg" });
        if (duringUpload)
            onUpload = [&](int) { widget->deleteLater(); };
        widget->imgsUpload("{\"max\":3}", "up");
        if (!duringUpload) {
            QTRY_COMPARE(widget->batchState(), HomeworkBaseWidget::Batch::Shrinking);
            delete widget.data();
        }
        QTRY_VERIFY_WITH_TIMEOUT(widget.isNull(), 20000);
        // The pool's shrinks have ended; what they or the reply queued gets its turn.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QTest::qWait(300);
        QCOMPARE(uploads().size(), duringUpload ? 1 : 0);
        QCOMPARE(boxes.shown, QStringList());
    }

    // The sub page's delayed close while the pick dialog runs: the dialog's return finds
    // the window gone and touches nothing.
    void subPageClosesDuringThePick()
    {
        PageFixture::Service &s = service;
        QPointer<HomeworkSubWidget> sub
            = new HomeworkSubWidget(s.url("/client/homework/sub/index.html"), QSize(300, 200));
        sub->show();
        QVERIFY(PageFixture::waitForBridge(sub->getWebView()));
        FileChooser::setListChooser([&](const FileChooser::Request &) {
            ++picks;
            eval(sub->getWebView(), "hw.closeWidget()");
            // The dialog's own event loop runs until the delayed close has closed the window.
            if (!QTest::qWaitFor([&] { return !sub || !sub->isVisible(); }, 10000))
                qWarning("the sub page did not close during the pick");
            return QStringList { picture("vga.jpg") };
        });
        eval(sub->getWebView(), "hw.imgsUpload('{\"max\":3}', 'up')");
        QTRY_COMPARE(picks, 1);
        QVERIFY(sub.isNull());
        // Whatever the return started on the pool has ended and had its turn.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QTest::qWait(300);
        QCOMPARE(uploads().size(), 0);
        FileChooser::setListChooser([this](const FileChooser::Request &) {
            ++picks;
            return picked;
        });
    }
};

VUN_TEST_MAIN(TestHomeworkUpload)
#include "tst_homeworkupload.moc"
