/*
 * Runs a FileDownloader against a local server that answers with prepared bytes, and checks how
 * each transfer ends: by which signal, how often, and what is left in memory or on disk. Outcome
 * records both signals of one downloader across all its transfers, so it is built before
 * download() is called. The tests wait for a first end and then let pending events run, because a
 * second, unwanted end would only show up after that.
 */
#include "corekit/filedownloader.h"
#include "testenv.h"
#include "tinyhttpserver.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Every transfer must end with exactly one of finished() and error().
class Outcome
{
public:
    // The spies count only what is emitted after they connect, so an Outcome built after the start
    // could miss an end.
    explicit Outcome(FileDownloader *downloader)
        : finished(downloader, &FileDownloader::finished)
        , error(downloader, &FileDownloader::error)
    {
    }

    // Returns at the first end, or false after five seconds without one. It can't tell whether a
    // second end follows; callers check ends() for that.
    bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return ends() > 0; }, 5000);
    }
    int ends() const { return finished.count() + error.count(); }
    // The code is the first argument of the first error() seen, and 0 means none came. Later
    // errors of the same downloader are not reported here.
    int errorCode() const { return error.isEmpty() ? 0 : error.first().at(0).toInt(); }

    QSignalSpy finished;
    QSignalSpy error;
};

class TestFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void endsOnce_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("code"); // 0: any error code
        QTest::addColumn<QByteArray>("body");

        const QByteArray hello = "hello, world";
        const QByteArray ok = TinyHttpServer::response(200, "OK", hello);
        // clang-format off
        //                             response                                                 toFile    succeeds    code                                        body
        QTest::newRow("memory")     << ok                                                    << false  << true     << 0                                        << hello;
        QTest::newRow("file")       << ok                                                    << true   << true     << 0                                        << hello;
        // A transfer without any bytes is still a success and has to leave an existing, empty
        // file.
        QTest::newRow("empty body") << TinyHttpServer::response(200, "OK", "")               << true   << true     << 0                                        << QByteArray();
        QTest::newRow("404")        << TinyHttpServer::response(404, "Not Found", "missing") << true   << false    << int(QNetworkReply::ContentNotFoundError) << QByteArray();
        QTest::newRow("500")        << TinyHttpServer::response(500, "Oops", "broken")       << false  << false    << 0                                        << QByteArray();
        // The header announces 100 bytes but only the 12 of hello arrive before the connection
        // closes, so the transfer has to count as failed instead of passing off a cut body as
        // complete.
        QTest::newRow("short body") << TinyHttpServer::response(200, "OK", hello, 100)       << true   << false    << 0                                        << QByteArray();
        // clang-format on
    }

    void endsOnce()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, toFile);
        QFETCH(bool, succeeds);
        QFETCH(int, code);
        QFETCH(QByteArray, body);

        TinyHttpServer server;
        server.setResponse(response, TinyHttpServer::AnswerAndClose);
        QTemporaryDir dir;
        const QString target = dir.filePath("file.bin");
        FileDownloader downloader(server.url("/file.bin"));
        if (toFile)
            downloader.setFileLocation(target);
        Outcome outcome(&downloader);

        QVERIFY(downloader.download());
        QVERIFY(downloader.isRunning());
        QVERIFY(outcome.waitForEnd());
        // Gives a second end that is already queued the chance to arrive before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QVERIFY(!downloader.isRunning());
        QCOMPARE(outcome.finished.count(), succeeds ? 1 : 0);
        if (code != 0)
            QCOMPARE(outcome.errorCode(), code);
        if (toFile) {
            QFile file(target);
            // A failed transfer must leave no target at all, not even an empty file or the body of
            // the error page.
            QCOMPARE(file.exists(), succeeds);
            if (succeeds) {
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), body);
            }
            // Nothing half-written lies beside the target either.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), succeeds ? 1 : 0);
        } else if (succeeds) {
            QCOMPARE(downloader.downloadedData(), body);
        }
    }

    void abortEndsWithOneError()
    {
        TinyHttpServer server;
        server.setResponse(QByteArray(), TinyHttpServer::Hold);
        QTemporaryDir dir;
        FileDownloader downloader(server.url("/big.bin"), dir.filePath("big.bin"));
        Outcome outcome(&downloader);

        QVERIFY(downloader.download());
        // Once the server holds the connection, the request has been read in full, so the abort
        // hits a transfer that is under way and waiting for its answer.
        QTRY_VERIFY(server.holding());
        downloader.abort();
        downloader.abort(); // no transfer left to end
        // No events run between abort() and this check, so the error has to be emitted from inside
        // abort() itself.
        QCOMPARE(outcome.ends(), 1);
        QCOMPARE(outcome.errorCode(), int(QNetworkReply::OperationCanceledError));
        QVERIFY(!downloader.isRunning());

        // An answer that comes after the abort ends nothing more.
        server.answerHeld(TinyHttpServer::response(200, "OK", "late"));
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        // The downloader can start again afterwards.
        server.setResponse(TinyHttpServer::response(200, "OK", "again"),
                           TinyHttpServer::AnswerAndClose);
        QVERIFY(downloader.download());
        QTRY_COMPARE(outcome.finished.count(), 1);
        // The spies still hold the abort's error: that one and the new finished() make 2.
        QCOMPARE(outcome.ends(), 2);
    }

    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("target");
        // Neither "missing" nor "sub" exists, and the downloader is expected to report that, not
        // to create them.
        QTest::newRow("missing folder") << QStringLiteral("missing/sub/file.bin");
        QTest::newRow("is a folder") << QStringLiteral("folder");
    }

    void unwritableTarget()
    {
        QFETCH(QString, target);
        // The server keeps its default 200 answer, so the target is the only thing that can make
        // the transfer fail.
        TinyHttpServer server;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        FileDownloader downloader(server.url("/file.bin"), dir.filePath(target));
        Outcome outcome(&downloader);

        // The start is reported as successful even for such a target; the failure arrives later
        // through error().
        QVERIFY(downloader.download());
        // Not from inside download(): callers connect and delete as for any other end.
        QCOMPARE(outcome.ends(), 0);
        QVERIFY(outcome.waitForEnd());
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QCOMPARE(outcome.errorCode(), int(FileDownloader::FileError));
        // The existing folder must survive the failed attempt to put a file in its place.
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    }
};

VUN_TEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
