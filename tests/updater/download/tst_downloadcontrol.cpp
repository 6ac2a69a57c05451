/*
 * Runs DownloadControl against local HTTP servers and checks the requests it sends, the signals it
 * emits and the file it leaves. A download has two stages: startDownload asks for the size with
 * HEAD and returns false if that or the opening of the target fails; then workers fetch one range
 * each with GET. A Run holds the spies and has to be created before startDownload, which can
 * already emit errors, and Run::ended() then waits for the range stage. The tests share one
 * temporary folder, while the captured debug lines are cleared before each of them.
 */
#include "debugcapture.h"
#include "downloadcontrol.h"
#include "downloadthread.h"
#include "httptestserver.h"
#include "selfsignedcertificate.h"
#include "testenv.h"
#include "updatefixture.h"
#include "utils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Lets a whole server resource be a column of a test table, as checksRangeAnswers_data needs.
Q_DECLARE_METATYPE(HttpTestServer::Resource)

namespace {

// Repeats the alphabet, so byte 27 is "b". A range written at a wrong offset shows up as a
// difference, unless it is shifted by a multiple of 26.
QByteArray sample(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// One download and what it reported.
struct Run
{
    explicit Run(DownloadControl *control)
        : finished(control, &DownloadControl::downloadFinishSignal)
        , failed(control, &DownloadControl::downloadErrorSignal)
        , sizeFailed(control, &DownloadControl::getDownloadFileSizeErrorSignal)
        , progress(control, &DownloadControl::downloadProcessChangeSignal)
    {
    }
    // Waits for the first outcome of any kind; progress does not count. It returns at once if an
    // outcome was recorded earlier, so a Run that already holds an error cannot be used to wait
    // for a second download.
    bool ended(int timeout = 10000)
    {
        return QTest::qWaitFor(
            [this]() { return finished.size() + failed.size() + sizeFailed.size() > 0; }, timeout);
    }
    // The text of the first error. A download error goes before a size error, and an empty result
    // means that neither was reported.
    QString error() const
    {
        if (!failed.isEmpty())
            return failed.first().at(0).toString();
        return sizeFailed.isEmpty() ? QString() : sizeFailed.first().at(0).toString();
    }
    QSignalSpy finished, failed, sizeFailed, progress;
};

} // namespace

class TestDownloadControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void splitsIntoRanges_data();
    void splitsIntoRanges();
    void writesRangesAsTheyArrive();
    void refusesSecondStartWhileRunning();
    void reportsOnlyTheFirstError();
    void followsSizeRedirects_data();
    void followsSizeRedirects();
    void refusesAnswerAfterRangeRedirectLimit();
    void doesNotFollow308();
    void endsASizeRequestThatIsNeverAnswered();
    void checksRangeAnswers_data();
    void checksRangeAnswers();
    void reportsUnwritableTarget();
    void refusesSizesTheDiskCannotHold_data();
    void refusesSizesTheDiskCannotHold();
    void verifiesCertificates_data();
    void verifiesCertificates();

private:
    // Shared by all tests and rows, so a file left by one is still there for the next one that
    // uses its name.
    QTemporaryDir m_dir;
};

void TestDownloadControl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DebugCapture::install();
}

void TestDownloadControl::init()
{
    // The searches in the captured lines must not find output of an earlier row.
    DebugCapture::clear();
}

void TestDownloadControl::splitsIntoRanges_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("threadCount");
    QTest::addColumn<QStringList>("ranges");

    QTest::newRow("10 bytes") << 10 << 2 << QStringList { "bytes=0-4", "bytes=5-9" };
    // Range ends are inclusive and the last range takes the remainder: 11 / 2 = 5, so the first
    // covers bytes 0 to 4 and the last the six bytes from 5 to 10.
    QTest::newRow("11 bytes") << 11 << 2 << QStringList { "bytes=0-4", "bytes=5-10" };
    // 1 / 2 = 0 leaves the first range without a byte. No request is sent for it, and the last
    // range fetches the whole file.
    QTest::newRow("1 byte, empty first range") << 1 << 2 << QStringList { "bytes=0-0" };
    // 100000 / 3 = 33333, so two ranges have that length and the last one has 33334 bytes.
    QTest::newRow("3 ranges") << 100000 << 3
                              << QStringList { "bytes=0-33332", "bytes=33333-66665",
                                               "bytes=66666-99999" };
    // Ranges that start between the file's write blocks and span several of them.
    QTest::newRow("3 ranges over write blocks")
        << 1000000 << 3
        << QStringList { "bytes=0-333332", "bytes=333333-666665", "bytes=666666-999999" };
}

void TestDownloadControl::splitsIntoRanges()
{
    QFETCH(int, size);
    QFETCH(int, threadCount);
    QFETCH(QStringList, ranges);

    HttpTestServer server;
    QVERIFY(server.start());
    const QByteArray content = sample(size);
    server.setContent("/package.7z", content);
    const QString path = m_dir.filePath("package.7z");

    DownloadControl control;
    Run run(&control);
    QVERIFY(control.startDownload(server.url("/package.7z").toString(), path, threadCount));
    QList<int> finishedWorkers;
    // The workers are children of the control and exist once startDownload has returned.
    for (DownloadThread *worker : control.findChildren<DownloadThread *>()) {
        connect(worker, &DownloadThread::downloadFinishSignal, this,
                [&finishedWorkers](int index) { finishedWorkers.append(index); });
    }
    QVERIFY(run.ended());
    QCOMPARE(run.error(), QString());
    QCOMPARE(run.finished.size(), 1);
    QCOMPARE(UpdateFixture::readFile(path), content);

    QStringList requested;
    for (const HttpTestServer::Request &request : server.requests("GET", "/package.7z")) {
        requested.append(QString::fromLatin1(request.headers.value("range")));
        // Range offsets count the bytes of the file itself; a compressed answer would shift them,
        // so both kinds of request must ask for the plain bytes.
        QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
    }
    // The ranges run side by side and may arrive in any order, so both lists are sorted the same
    // way before they are compared.
    requested.sort();
    QStringList expected = ranges;
    expected.sort();
    QCOMPARE(requested, expected);
    const auto heads = server.requests("HEAD", "/package.7z");
    QCOMPARE(heads.size(), 1);
    QCOMPARE(heads.first().headers.value("accept-encoding"), QByteArray("identity"));

    std::sort(finishedWorkers.begin(), finishedWorkers.end());
    // Workers are numbered from 1, and each must report its end exactly once. That includes a
    // worker with an empty range: the 1-byte row has one request but expects workers 1 and 2.
    QList<int> numbers;
    for (int i = 1; i <= threadCount; ++i)
        numbers.append(i);
    QCOMPARE(finishedWorkers, numbers);
    for (int i = 0; i < ranges.size(); ++i) {
        // Empty ranges stand at the front, so the listed ones belong to the last workers. For 1
        // byte and 2 threads the only range gives 2 - 1 + 0 + 1 = worker 2.
        const int worker = threadCount - ranges.size() + i + 1;
        QVERIFY2(
            DebugCapture::lines().contains(
                QStringLiteral("\"###########thread-%1 ,range %2\"").arg(worker).arg(ranges.at(i))),
            qPrintable(DebugCapture::lines().join('\n')));
    }
    // The last progress report must show the full size in both of its numbers.
    const QList<QVariant> last = run.progress.last();
    QCOMPARE(last.at(0).toLongLong(), qlonglong(size));
    QCOMPARE(last.at(1).toLongLong(), qlonglong(size));
}

void TestDownloadControl::writesRangesAsTheyArrive()
{
    // Each range sends a little more than one write block and hangs: what arrived beyond the
    // block that may still wait in memory is already at its offset.
    const int block = int(DownloadThread::kWriteBlockSize);
    // The file is twice this long, so two threads get one half each. Each answer stops seven bytes
    // before the end of its half, and neither range can finish.
    const int half = block + 10;
    const int sent = block + 3;
    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource stalling;
    stalling.content = sample(2 * half);
    stalling.stallAfter = sent;
    server.setResource("/slow", stalling);
    const QString path = m_dir.filePath("slow");

    auto *control = new DownloadControl;
    QVERIFY(control->startDownload(server.url("/slow").toString(), path, 2));
    const QByteArray &content = stalling.content;
    // One block of each range may still be in memory, which leaves sent - block = 3 bytes that
    // must be on disk, at offset 0 and at offset half. The file must already have its full length,
    // although most of it has not arrived.
    QTRY_VERIFY([&]() {
        const QByteArray file = UpdateFixture::readFile(path);
        return file.size() == content.size()
            && file.left(sent - block) == content.left(sent - block)
            && file.mid(half, sent - block) == content.mid(half, sent - block);
    }());
    // Deleted while both ranges still hang, so the control is also taken down in the middle of a
    // download.
    delete control;
}

void TestDownloadControl::refusesSecondStartWhileRunning()
{
    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource stalling;
    stalling.content = sample(10);
    // No byte of the body is sent, which keeps the first download running for the whole test.
    stalling.stallAfter = 0;
    server.setResource("/a", stalling);
    server.setContent("/b", sample(20));

    auto *control = new DownloadControl;
    QVERIFY(control->startDownload(server.url("/a").toString(), m_dir.filePath("a"), 2));
    QVERIFY(!control->startDownload(server.url("/b").toString(), m_dir.filePath("b"), 2));
    // The refusal comes before any work: no size request is sent and no target file is created.
    QVERIFY(server.requests("HEAD", "/b").isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath("b")));
    delete control;
}

void TestDownloadControl::reportsOnlyTheFirstError()
{
    HttpTestServer server;
    QVERIFY(server.start());
    server.setContent("/broken", sample(10));
    HttpTestServer::Resource failing;
    failing.status = 500;
    // Only GET fails. The size request still gets the ten bytes' length, so the download reaches
    // its range stage.
    server.setResource("/broken", failing, "GET");

    DownloadControl control;
    Run run(&control);
    QVERIFY(control.startDownload(server.url("/broken").toString(), m_dir.filePath("broken"), 2));
    QVERIFY(run.ended());
    // Both ranges must have been asked for, otherwise there would be no second error to swallow.
    QTRY_COMPARE(server.requests("GET", "/broken").size(), 2);
    QTest::qWait(300); // room for the second range's error to arrive, which must be swallowed
    QCOMPARE(run.failed.size(), 1);
    QCOMPARE(run.failed.first().at(0).toString(),
             Utils::networkErrorText(QNetworkReply::InternalServerError, QString()));
    QCOMPARE(run.failed.first().at(1).toBool(), false);
    QVERIFY(control.hasError);
    QCOMPARE(run.finished.size(), 0);
}

void TestDownloadControl::followsSizeRedirects_data()
{
    QTest::addColumn<int>("redirects");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeds");

    // Ten redirects are the limit for the size request, and the eleventh ends it.
    QTest::newRow("10 redirects") << 10 << 302 << true;
    QTest::newRow("11 redirects") << 11 << 302 << false;
    QTest::newRow("301") << 1 << 301 << true;
    QTest::newRow("303") << 1 << 303 << true;
    QTest::newRow("307") << 1 << 307 << true;
}

void TestDownloadControl::followsSizeRedirects()
{
    QFETCH(int, redirects);
    QFETCH(int, status);
    QFETCH(bool, succeeds);

    HttpTestServer server;
    QVERIFY(server.start());
    const QByteArray content = sample(1000);
    server.setContent("/file", content);
    server.setRedirectChain("/moved", redirects, "/file", status);
    const QString path = m_dir.filePath("moved");

    DownloadControl control;
    Run run(&control);
    // The size request is finished when startDownload returns, so its result already tells whether
    // the redirects were accepted.
    QCOMPARE(control.startDownload(server.url("/moved").toString(), path, 2), succeeds);
    if (succeeds) {
        QVERIFY(run.ended());
        QCOMPARE(run.error(), QString());
        QCOMPARE(UpdateFixture::readFile(path), content);
    } else {
        QCOMPARE(run.sizeFailed.size(), 1);
        QCOMPARE(run.error(), QString("Download file error"));
        // The request stops inside the chain and does not reach the file. Ranges differ here:
        // refusesAnswerAfterRangeRedirectLimit expects the eleventh redirect to be followed.
        QVERIFY(server.requests("HEAD", "/file").isEmpty());
        QVERIFY(DebugCapture::lines().contains(
            QStringLiteral("\"get %1 size error\"").arg(server.url("/moved").toString())));
    }
    // Two threads make two range requests; after a failed size request there must be none.
    QCOMPARE(server.requests("GET", "/file").size(), succeeds ? 2 : 0);
}

void TestDownloadControl::refusesAnswerAfterRangeRedirectLimit()
{
    HttpTestServer server;
    QVERIFY(server.start());
    server.setContent("/file", sample(100));
    server.setContent("/range", sample(100));
    // The chain holds for GET alone, so the size request is answered directly and only the ranges
    // are redirected.
    server.setRedirectChain("/range", 11, "/file", 302, "GET");

    DownloadControl control;
    Run run(&control);
    QVERIFY(control.startDownload(server.url("/range").toString(), m_dir.filePath("range"), 2));
    QVERIFY(run.ended());
    QCOMPARE(run.failed.size(), 1);
    QCOMPARE(run.error(), QString("The download url is constantly redirected"));
    // The second argument is true for this error, while a server error and a stalled connection
    // report false.
    QCOMPARE(run.failed.first().at(1).toBool(), true);
    // The eleventh redirect was followed; its answer is what was refused.
    QVERIFY(!server.requests("GET", "/file").isEmpty());
}

void TestDownloadControl::doesNotFollow308()
{
    HttpTestServer server;
    QVERIFY(server.start());
    server.setContent("/file", sample(100));
    server.setContent("/permanent", sample(100));
    // Here only the ranges meet the 308. It is taken as the answer itself and refused, as it is
    // not the requested range.
    server.setRedirectChain("/permanent", 1, "/file", 308, "GET");
    // Without a method the chain also covers HEAD, so this download already fails at its size
    // request.
    server.setRedirectChain("/headmoved", 1, "/file", 308);

    DownloadControl control;
    Run run(&control);
    QVERIFY(control.startDownload(server.url("/permanent").toString(), m_dir.filePath("p"), 2));
    QVERIFY(run.ended());
    QCOMPARE(run.error(), QString("The server did not answer with the requested range"));

    DownloadControl headControl;
    Run headRun(&headControl);
    QVERIFY(
        !headControl.startDownload(server.url("/headmoved").toString(), m_dir.filePath("h"), 2));
    QCOMPARE(headRun.error(), QString("Download file error"));
    QVERIFY(server.requests("GET", "/file").isEmpty());
    QVERIFY(server.requests("HEAD", "/file").isEmpty());
}

void TestDownloadControl::endsASizeRequestThatIsNeverAnswered()
{
    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource silent;
    silent.content = sample(100);
    // The request is accepted but gets no answer. The resource is bound to HEAD, so GET would
    // still be served.
    silent.hold = true;
    server.setResource("/package.7z", silent, "HEAD");
    server.setContent("/package.7z", sample(100));

    // Like a range: the first check without an answer only counts, the second ends the
    // download with the error of an unstable network, on the download error road.
    DownloadControl control;
    control.setStallInterval(300);
    Run run(&control);
    // Bounds the wait when no check ends it: after 10 s the server drops the request and
    // answers the one sent again.
    HttpTestServer::Resource answered;
    answered.content = sample(100);
    // The server is the timer's context, so the timer goes away with it and cannot fire after the
    // test has returned.
    QTimer::singleShot(10000, &server, [&server, &answered]() {
        server.setResource("/package.7z", answered, "HEAD");
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>())
            socket->abort();
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!control.startDownload(server.url("/package.7z").toString(),
                                   m_dir.filePath("silent.7z"), 2));
    // Checks every 300 ms put the error at about 600 ms. The bound of 550 leaves room for timer
    // tolerance, yet still fails if the first check at 300 ms ended the download.
    QVERIFY2(clock.elapsed() >= 550, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.failed.size(), 1);
    QCOMPARE(run.failed.first().at(0).toString(), QString("The current network is unstable"));
    QCOMPARE(run.failed.first().at(1).toBool(), false);
    QCOMPARE(run.sizeFailed.size(), 0);
    QVERIFY(control.hasError);
    // One request also shows that the stall check ended the wait: the fallback timer would have
    // led to a second HEAD.
    QCOMPARE(server.requests("HEAD", "/package.7z").size(), 1);
    QCOMPARE(server.requests("GET", "/package.7z").size(), 0);
    QVERIFY(!QFileInfo::exists(m_dir.filePath("silent.7z")));
    // A new download is accepted afterwards.
    server.setResource("/package.7z", answered, "HEAD");
    // The same control starts again although hasError was set by the failed download.
    QVERIFY(control.startDownload(server.url("/package.7z").toString(), m_dir.filePath("silent.7z"),
                                  2));
    // Waits for the finish signal itself, because this Run still holds the earlier error and
    // ended() would return at once.
    QVERIFY(QTest::qWaitFor([&run]() { return run.finished.size() == 1; }, 10000));
}

void TestDownloadControl::checksRangeAnswers_data()
{
    QTest::addColumn<HttpTestServer::Resource>("head");
    QTest::addColumn<HttpTestServer::Resource>("get");
    QTest::addColumn<int>("threadCount");
    QTest::addColumn<QString>("error"); // empty: the download succeeds
    QTest::addColumn<bool>("sizeError");

    const QByteArray content = sample(10);
    HttpTestServer::Resource plain;
    plain.content = content;

    HttpTestServer::Resource ignoringRange = plain;
    ignoringRange.ignoreRange = true;
    HttpTestServer::Resource shortBody = plain;
    shortBody.bodyLimit = 3;
    // Without Content-Length the cut shows only when the received bytes are counted against the
    // requested range.
    HttpTestServer::Resource shortUnsizedBody = shortBody;
    shortUnsizedBody.omitContentLength = true;
    HttpTestServer::Resource unsized = plain;
    unsized.omitContentLength = true;
    HttpTestServer::Resource reset = plain;
    reset.resetAfter = 2;
    HttpTestServer::Resource missing;
    missing.status = 404;
    HttpTestServer::Resource bare206 = plain; // the whole file, but no Content-Range
    bare206.status = 206;

    const QString wrongStatus = "The server did not answer with the requested range";
    const QString wrongLength = "The server sent a range of the wrong length";
    // A 200 carries the whole file. With two threads each worker would write it at its own offset,
    // so it has to be refused.
    QTest::newRow("200 to a range") << plain << ignoringRange << 2 << wrongStatus << false;
    // With one thread the range is the whole file, bytes 0 to 9, so a 200 holds exactly what was
    // asked for.
    QTest::newRow("200 to the only range") << plain << ignoringRange << 1 << QString() << false;
    // Ten bytes over two threads make ranges of five, and the body ends after three.
    QTest::newRow("206 cut short") << plain << shortBody << 2 << wrongLength << false;
    QTest::newRow("206 without length, cut short")
        << plain << shortUnsizedBody << 2 << wrongLength << false;
    QTest::newRow("206 without length, complete") << plain << unsized << 2 << QString() << false;
    // Refused even for a single thread: without Content-Range a 206 does not say which bytes it
    // holds.
    QTest::newRow("206 without Content-Range") << plain << bare206 << 1 << wrongStatus << false;
    // Without a length there is nothing to split into ranges, so the download ends before the
    // first GET.
    QTest::newRow("no Content-Length on the size request")
        << unsized << plain << 2 << "Download file error" << true;
    QTest::newRow("size request not found")
        << missing << plain << 2
        << Utils::networkErrorText(QNetworkReply::ContentNotFoundError, QString()) << true;
    QTest::newRow("range not found")
        << plain << missing << 2
        << Utils::networkErrorText(QNetworkReply::ContentNotFoundError, QString()) << false;
    QTest::newRow("connection reset")
        << plain << reset << 2
        << Utils::networkErrorText(QNetworkReply::RemoteHostClosedError, QString()) << false;
}

void TestDownloadControl::checksRangeAnswers()
{
    QFETCH(HttpTestServer::Resource, head);
    QFETCH(HttpTestServer::Resource, get);
    QFETCH(int, threadCount);
    QFETCH(QString, error);
    QFETCH(bool, sizeError);

    HttpTestServer server;
    QVERIFY(server.start());
    server.setResource("/p", head, "HEAD");
    server.setResource("/p", get, "GET");
    const QString path = m_dir.filePath("p");
    // The rows share this path. A file left by a row that succeeded would make the check for a
    // missing file fail in a later one.
    QFile::remove(path);

    DownloadControl control;
    Run run(&control);
    // Only a size error makes the start fail; wrong range answers show up later, after
    // startDownload has returned true.
    QCOMPARE(control.startDownload(server.url("/p").toString(), path, threadCount), !sizeError);
    QVERIFY(run.ended());
    QCOMPARE(run.error(), error);
    QCOMPARE(run.sizeFailed.size(), sizeError ? 1 : 0);
    if (error.isEmpty()) {
        QCOMPARE(run.finished.size(), 1);
        QCOMPARE(UpdateFixture::readFile(path), head.content);
    } else {
        QCOMPARE(run.finished.size(), 0);
        // Later runs look for cached packages by hashing every file of the folder.
        QVERIFY(!QFile::exists(path));
    }
    if (sizeError)
        QVERIFY(server.requests("GET", "/p").isEmpty());
}

void TestDownloadControl::reportsUnwritableTarget()
{
    HttpTestServer server;
    QVERIFY(server.start());
    server.setContent("/file", sample(10));
    // The parent folders do not exist, so the size request succeeds and the opening of the file
    // then fails.
    const QString path = m_dir.filePath("no/such/folder/file");

    DownloadControl control;
    Run run(&control);
    QVERIFY(!control.startDownload(server.url("/file").toString(), path, 2));
    // This error comes through the download error signal, already emitted when startDownload
    // returns, and its text names the path.
    QCOMPARE(run.failed.size(), 1);
    QVERIFY2(run.error().contains(path), qPrintable(run.error()));
    QVERIFY(control.hasError);
    QVERIFY(server.requests("GET", "/file").isEmpty());

    // The downloader is not left running: the next download is accepted.
    Run next(&control);
    // A fresh Run is needed to wait for this download, since the first one already holds an error.
    // A successful start also has to clear hasError.
    QVERIFY(control.startDownload(server.url("/file").toString(), m_dir.filePath("file"), 2));
    QVERIFY(next.ended());
    QCOMPARE(next.finished.size(), 1);
    QVERIFY(!control.hasError);
}

void TestDownloadControl::refusesSizesTheDiskCannotHold_data()
{
    QTest::addColumn<qint64>("size"); // the size answer
    QTest::addColumn<qint64>("free"); // free bytes on the work folder's disk
    QTest::addColumn<QString>("error");

    // 4 GiB, the largest size that is accepted; a size equal to it still passes.
    const qint64 ceiling = qint64(4) << 30;
    // 1 PiB, more than any size in the table, so these rows can only be refused for the size
    // itself.
    const qint64 plenty = qint64(1) << 50;
    const QString tooLarge = "The file to download is too large";
    const QString noSpace = "There is not enough free space on the disk of %1 for the download";
    // clang-format off
    QTest::newRow("1 TiB")                << (qint64(1) << 40) << plenty        << tooLarge;
    QTest::newRow("one above the ceiling") << ceiling + 1       << plenty        << tooLarge;
    // The size is just allowed and the disk is one byte short, so the error must be about space
    // and not about the limit.
    QTest::newRow("at the ceiling")        << ceiling           << ceiling - 1   << noSpace;
    QTest::newRow("above the free space")  << qint64(5000)      << qint64(4999)  << noSpace;
    // Free space equal to the size is enough.
    QTest::newRow("fits")                  << qint64(5000)      << qint64(5000)  << QString();
    // clang-format on
}

void TestDownloadControl::refusesSizesTheDiskCannotHold()
{
    QFETCH(qint64, size);
    QFETCH(qint64, free);
    QFETCH(QString, error);

    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource head;
    head.omitContentLength = true;
    // The length header is written by hand, so the server can claim 1 TiB without holding such a
    // body.
    head.headers = { { "Content-Length", QByteArray::number(size) } };
    server.setResource("/big", head, "HEAD");
    // Capped at 5000 bytes, which also keeps the cast to int in range. Only the row that fits
    // downloads this content, and there the cap equals the claimed size.
    server.setContent("/big", sample(int(qMin<qint64>(size, 5000))));
    const QString folder = m_dir.filePath("work");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/big";
    // A file of the same name from an earlier run.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("earlier") == 7);
    old.close();
    QString probed;
    // Replaces the free-space lookup with the row's number and records which path was asked about.
    Utils::setFreeSpaceProbe([&](const QString &at) {
        probed = at;
        return free;
    });

    DownloadControl control;
    Run run(&control);
    const bool started = control.startDownload(server.url("/big").toString(), path, 2);
    // Taken out before the first check: a failing check leaves the function, and the probe would
    // then stay set with references to dead local variables.
    Utils::setFreeSpaceProbe({});
    QCOMPARE(started, error.isEmpty());
    QVERIFY(run.ended());
    // Compared as QFileInfo, so another spelling of the same folder is accepted.
    QCOMPARE(QFileInfo(probed), QFileInfo(folder));
    if (error.isEmpty()) {
        QCOMPARE(run.finished.size(), 1);
        return;
    }
    // The folder is named with the platform's separators. The "too large" text has no %1, so arg
    // leaves it unchanged.
    QCOMPARE(run.error(), error.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(run.sizeFailed.size(), 1);
    QVERIFY(server.requests("GET", "/big").isEmpty());
    // A refusal also removes the file of the earlier run that stood at the target path.
    QVERIFY(!QFile::exists(path));
}

void TestDownloadControl::verifiesCertificates_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QStringList>("alternativeNames");
    QTest::addColumn<bool>("rangesOnly"); // the size request over plain HTTP
    QTest::addColumn<bool>("succeeds");

    // The servers are reached by IP address, so the certificate has to list it as an IP entry.
    const QStringList local = { "IP:127.0.0.1" };
    const QStringList other = { "DNS:other.invalid" };
    QTest::newRow("self-signed") << false << "127.0.0.1" << local << false << false;
    // The size request passes over plain HTTP, so the failing handshake is met by the ranges.
    QTest::newRow("self-signed, ranges") << false << "127.0.0.1" << local << true << false;
    // Trust alone is not enough: the certificate is accepted as an authority but names another
    // host.
    QTest::newRow("trusted, other host") << true << "other.invalid" << other << false << false;
    QTest::newRow("trusted, this host") << true << "127.0.0.1" << local << false << true;
}

void TestDownloadControl::verifiesCertificates()
{
    QFETCH(bool, trusted);
    QFETCH(QString, commonName);
    QFETCH(QStringList, alternativeNames);
    QFETCH(bool, rangesOnly);
    QFETCH(bool, succeeds);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS library");

    QTemporaryDir keys;
    QSslCertificate certificate;
    QSslKey key;
    QString error;
    QVERIFY2(SelfSignedCertificate::create(keys.path(), commonName, alternativeNames, &certificate,
                                           &key, &error),
             qPrintable(error));
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    if (trusted) {
        QSslConfiguration configuration = original;
        // A self-signed certificate is its own issuer, so adding it to the authorities makes it
        // trusted.
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    // The default configuration holds for the whole process. The guard restores it on every way
    // out, including a failed check, so that later rows do not inherit the trust.
    auto restore
        = qScopeGuard([&original]() { QSslConfiguration::setDefaultConfiguration(original); });

    HttpTestServer secure;
    QVERIFY(secure.startTls(certificate, key));
    const QByteArray content = sample(100);
    secure.setContent("/file", content);
    HttpTestServer plain;
    QVERIFY(plain.start());
    plain.setContent("/file", content);
    // Replaces the content for GET only: the plain server answers the size request itself and
    // sends the ranges on to the TLS server.
    plain.setResource(
        "/file",
        [&]() {
            HttpTestServer::Resource moved;
            moved.status = 302;
            moved.location = secure.url("/file").toEncoded();
            return moved;
        }(),
        "GET");
    const QUrl url = rangesOnly ? plain.url("/file") : secure.url("/file");
    const QString path = m_dir.filePath("secure");

    DownloadControl control;
    Run run(&control);
    const bool started = control.startDownload(url.toString(), path, 2);
    // With rangesOnly the start succeeds even though the download fails afterwards.
    QCOMPARE(started, succeeds || rangesOnly);
    if (started)
        QVERIFY(run.ended());
    if (succeeds) {
        QCOMPARE(run.error(), QString());
        QCOMPARE(UpdateFixture::readFile(path), content);
        return;
    }
    // An unknown issuer and a wrong host name are both expected to give this same text.
    const QString handshake
        = Utils::networkErrorText(QNetworkReply::SslHandshakeFailedError, QString());
    QCOMPARE(run.error(), handshake);
    // The signal depends on the stage that met the handshake: the ranges report a download error,
    // the size request a size error.
    QCOMPARE(rangesOnly ? run.failed.size() : run.sizeFailed.size(), 1);
    // The connection is dropped during the handshake, before any HTTP request has been sent over
    // it.
    QVERIFY(secure.requests().isEmpty());
}

VUN_TEST_GUILESS_MAIN(TestDownloadControl)
#include "tst_downloadcontrol.moc"
