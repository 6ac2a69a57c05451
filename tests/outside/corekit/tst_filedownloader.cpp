#include "corekit/filedownloader.h"
#include "httptestserver.h"
#include "testenv.h"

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
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("cut"); // the connection ends after `content`; 100 bytes promised
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("code"); // 0: any error code
        QTest::addColumn<QByteArray>("body");

        const QByteArray hello = "hello, world";
        // clang-format off
        //                             status   content                    cut       toFile    succeeds    code                                        body
        QTest::newRow("memory")     << 200   << hello                   << false  << false  << true     << 0                                        << hello;
        QTest::newRow("file")       << 200   << hello                   << false  << true   << true     << 0                                        << hello;
        QTest::newRow("empty body") << 200   << QByteArray()            << false  << true   << true     << 0                                        << QByteArray();
        QTest::newRow("404")        << 404   << QByteArray("missing")   << false  << true   << false    << int(QNetworkReply::ContentNotFoundError) << QByteArray();
        QTest::newRow("500")        << 500   << QByteArray("broken")    << false  << false  << false    << 0                                        << QByteArray();
        QTest::newRow("short body") << 200   << hello                   << true   << true   << false    << 0                                        << QByteArray();
        // clang-format on
    }

    void endsOnce()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, content);
        QFETCH(bool, cut);
        QFETCH(bool, toFile);
        QFETCH(bool, succeeds);
        QFETCH(int, code);
        QFETCH(QByteArray, body);

        HttpTestServer server;
        QVERIFY(server.start());
        HttpTestServer::Resource resource;
        resource.status = status;
        resource.content = content;
        if (cut) {
            resource.content = content.leftJustified(100, ' ');
            resource.resetAfter = content.size();
        }
        server.setResource("/file.bin", resource);
        QTemporaryDir dir;
        const QString target = dir.filePath("file.bin");
        FileDownloader downloader(server.url("/file.bin"));
        if (toFile)
            downloader.setFileLocation(target);
        Outcome outcome(&downloader);

        QVERIFY(downloader.download());
        QVERIFY(downloader.isRunning());
        QVERIFY(outcome.waitForEnd());
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QVERIFY(!downloader.isRunning());
        QCOMPARE(outcome.finished.count(), succeeds ? 1 : 0);
        if (code != 0)
            QCOMPARE(outcome.errorCode(), code);
        if (toFile) {
            QFile file(target);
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
        HttpTestServer server;
        QVERIFY(server.start());
        HttpTestServer::Resource held;
        held.hold = true;
        server.setResource("/big.bin", held);
        QTemporaryDir dir;
        FileDownloader downloader(server.url("/big.bin"), dir.filePath("big.bin"));
        Outcome outcome(&downloader);

        QVERIFY(downloader.download());
        QTRY_VERIFY(server.holding());
        downloader.abort();
        downloader.abort(); // no transfer left to end
        QCOMPARE(outcome.ends(), 1);
        QCOMPARE(outcome.errorCode(), int(QNetworkReply::OperationCanceledError));
        QVERIFY(!downloader.isRunning());

        // An answer that comes after the abort ends nothing more.
        HttpTestServer::Resource late;
        late.content = "late";
        server.answerHeld(late);
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        // The downloader can start again afterwards.
        server.setContent("/big.bin", "again");
        QVERIFY(downloader.download());
        QTRY_COMPARE(outcome.finished.count(), 1);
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
        HttpTestServer server;
        QVERIFY(server.start());
        server.setContent("/file.bin", "content");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        FileDownloader downloader(server.url("/file.bin"), dir.filePath(target));
        Outcome outcome(&downloader);

        QVERIFY(downloader.download());
        // Not from inside download(): callers connect and delete as for any other end.
        QCOMPARE(outcome.ends(), 0);
        QVERIFY(outcome.waitForEnd());
        QCoreApplication::processEvents();
        QCOMPARE(outcome.ends(), 1);
        QCOMPARE(outcome.errorCode(), int(FileDownloader::FileError));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    }
};

VUN_TEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
