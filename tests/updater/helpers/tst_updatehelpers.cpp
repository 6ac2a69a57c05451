#include "extractarguments.h"
#include "httptestserver.h"
#include "runenvironment.h"
#include "selfsignedcertificate.h"
#include "testenv.h"
#include "updaterconfiguration.h"
#include "utils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Takes one HTTP request, keeps it whole and answers 200 with a short body.
class CapturingServer : public QTcpServer
{
public:
    // Grows with each read and is not cleared, so one server object can judge one request.
    QByteArray request;
    // Counted when a connection is accepted, before its first byte, so a client that connects and
    // sends nothing shows up too.
    int connections = 0;

    CapturingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            ++connections;
            // TCP keeps no message borders: one request may arrive in several reads, so the pieces
            // are joined and tested for completeness after each one.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                // An answer to half a request could let the client finish while the test still
                // lacks the end of the body.
                if (complete()) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n"
                                  "\r\nstored");
                    // Closes after the pending bytes are written, so the answer is not cut short.
                    socket->disconnectFromHost();
                }
            });
        });
    }

    // Matches the name without regard to case. Lines are split at the line feed, so trimmed() also
    // takes off the carriage return. The request line used here has no colon and is passed over. A
    // header that is not there gives an empty array.
    QByteArray header(const QByteArray &name) const
    {
        const int end = request.indexOf("\r\n\r\n");
        for (const QByteArray &line : request.left(end).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
    // Needs the blank line to be there: without it indexOf() gives -1 and the result would start
    // at byte 3 of the headers. complete() therefore tests for the blank line first.
    QByteArray body() const { return request.mid(request.indexOf("\r\n\r\n") + 4); }

private:
    // With Content-Length 500 and 300 body bytes read this stays false until the other 200 are in.
    // Without that header the length counts as 0 and the request is complete at the blank line.
    bool complete() const
    {
        const int end = request.indexOf("\r\n\r\n");
        return end >= 0 && body().size() >= header("Content-Length").toInt();
    }
};

struct FormPart
{
    QByteArray headers;
    QByteArray body;
};

// Walks from boundary to boundary. A boundary followed by a line break opens a part; the closing
// one is followed by two dashes and ends the loop.
QList<FormPart> formParts(const QByteArray &contentType, const QByteArray &body)
{
    const QRegularExpression pattern("boundary=\"?([^\";]+)\"?");
    const QByteArray boundary
        = "--" + pattern.match(QString::fromLatin1(contentType)).captured(1).toLatin1();
    QList<FormPart> parts;
    int at = body.indexOf(boundary);
    while (at >= 0 && body.mid(at + boundary.size(), 2) == "\r\n") {
        const int start = at + boundary.size() + 2;
        // The line break before a boundary belongs to the boundary. Searching for both together
        // keeps two foreign bytes out of the part, which matters where the log is compared byte
        // for byte.
        const int next = body.indexOf("\r\n" + boundary, start);
        // A part without an end is dropped, so a cut-off body shows as too few parts.
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const int split = part.indexOf("\r\n\r\n");
        parts.append({ part.left(split), part.mid(split + 4) });
        // Steps over the line break so that the loop condition again finds the boundary itself at
        // this position.
        at = next + 2;
    }
    return parts;
}

void removeTranslators()
{
    const QList<QTranslator *> translators
        = QCoreApplication::instance()->findChildren<QTranslator *>();
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class TestUpdateHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir scratch;

    // A failed check in here leaves this function only: the test is marked as failed, but its
    // caller runs on.
    void configure(const QByteArray &ini)
    {
        const QString path = scratch.filePath(UpdaterConfiguration::fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
        // Closing writes out the buffered text before load() reads the file by its path.
        file.close();
        QVERIFY(UpdaterConfiguration::load(path));
    }

private slots:
    // QtTest calls this after each data row, also after a failed one. A translator left by the
    // "ko" row would otherwise spoil later rows that expect English.
    void cleanup()
    {
        UpdaterConfiguration::load(QString());
        removeTranslators();
    }

    void networkErrorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1
                           << "The remote server refused the connection (the server is not "
                              "accepting requests)";
        // The code Qt reports for an aborted request; here it has to read as a timeout.
        QTest::newRow("5 cancelled") << 5 << "Reply timeout";
        QTest::newRow("9") << 9
                           << "The background request is not currently allowed due to "
                              "platform policy.";
        QTest::newRow("105") << 105
                             << "The proxy requires authentication in order to honour the request "
                                "but did not accept any credentials offered (if any)";
        QTest::newRow("207") << 207
                             << "The requested resource is no longer available at the server.";
        QTest::newRow("399") << 399
                             << "A breakdown in protocol was detected (parsing error, "
                                "invalid or unexpected responses, etc.)";
        QTest::newRow("403") << 403 << "The server is unable to handle the request at this time.";
        // Codes without a text of their own must return the library's text unchanged.
        for (int passed : { 10, 11, 99, 199, 299, 499 })
            QTest::newRow(qPrintable(QString::number(passed))) << passed << "as the library says";
    }
    void networkErrorText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Utils::networkErrorText(QNetworkReply::NetworkError(code), "as the library says"),
                 text);
    }

    void translatedErrorText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("zh") << "zh" << QString::fromUtf8("应答超时");
        QTest::newRow("zh-tw") << "zh-tw" << QString::fromUtf8("回應逾時");
        QTest::newRow("es") << "es"
                            << "Tiempo de espera de la respuesta agotado";
        QTest::newRow("ja") << "ja" << QString::fromUtf8("応答がタイムアウトしました");
        QTest::newRow("ko") << "ko" << QString::fromUtf8("응답 시간 초과");
        QTest::newRow("en") << "en"
                            << "Reply timeout";
        QTest::newRow("none") << ""
                              << "Reply timeout";
    }
    void translatedErrorText()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        RunEnvironment::installTranslator(lang);
        QCOMPARE(Utils::networkErrorText(QNetworkReply::OperationCanceledError, "x"), text);
        // A code that is passed through must stay so in each language, with a translator installed
        // as well.
        QCOMPARE(Utils::networkErrorText(QNetworkReply::UnknownNetworkError, "x"), QString("x"));
    }

    void translationsAreComplete_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : { "zh", "zh-tw", "es", "ja", "ko" })
            QTest::newRow(lang) << lang;
    }
    // Reads the translation sources from the source tree, not the compiled files. The source text
    // is remembered so that a failure names the message concerned.
    void translationsAreComplete()
    {
        QFETCH(QString, lang);
        QFile file(QString(VUN_SOURCE_DIR) + "/updater/translations/" + lang + ".ts");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every message carries a finished translation.
        QXmlStreamReader xml(&file);
        int messages = 0;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                // In these files a finished translation has no type attribute; unfinished,
                // obsolete and vanished ones do, so its mere presence fails the test.
                const bool unfinished = xml.attributes().hasAttribute("type");
                QVERIFY2(!unfinished && !xml.readElementText().isEmpty(), qPrintable(source));
            }
        }
        // atEnd() is also true after a parse error. Without this check a damaged file would pass
        // on the messages read before the damage.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file without messages would otherwise pass with nothing checked.
        QVERIFY(messages > 0);
    }

    // The name picks the site and must match in case: "PELROW" gets the main site. Of the
    // languages here "zh" alone leads to the Chinese download; "zh-tw" gets the English one.
    void downloadPage_data()
    {
        QTest::addColumn<QString>("mainAppName");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("url");
        QTest::newRow("pelrow, zh") << "pelrow"
                                    << "zh"
                                    << "https://p.test/clientview.php?action=download_cn";
        QTest::newRow("pelrow, zh-tw") << "pelrow"
                                       << "zh-tw"
                                       << "https://p.test/clientview.php?action=download_en";
        QTest::newRow("pelrow, none") << "pelrow"
                                      << ""
                                      << "https://p.test/clientview.php?action=download_en";
        QTest::newRow("Lisvane") << "Lisvane"
                                 << "ja"
                                 << "https://l.test/clientview.php?action=download_en";
        QTest::newRow("other case") << "PELROW"
                                    << "zh"
                                    << "https://m.test/clientview.php?action=download_cn";
        QTest::newRow("no name yet") << ""
                                     << ""
                                     << "https://m.test/clientview.php?action=download_en";
    }
    void downloadPage()
    {
        QFETCH(QString, mainAppName);
        QFETCH(QString, lang);
        QFETCH(QString, url);
        configure(
            "[website]\nlisvane=https://l.test\npelrow=https://p.test\nmain=https://m.test\n");
        QList<QUrl> opened;
        // Stands in for the browser. It reports failure, which openDownloadPage() has to hand on
        // to its caller.
        Utils::setUrlOpener([&opened](const QUrl &address) {
            opened.append(address);
            return false;
        });
        QVERIFY(!Utils::openDownloadPage(mainAppName, lang));
        QCOMPARE(opened, QList<QUrl>({ QUrl(url) }));
    }

    void uploadLogForm()
    {
        CapturingServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QByteArray secret = "0123456789abcdef0123456789abcdef";
        configure("[upload]\nurl=http://127.0.0.1:" + QByteArray::number(server.serverPort())
                  + "/api/file.api.php?action=putFailedData\nsecret=" + secret + "\n");

        // The two Chinese characters must reach the server as one question mark each, not one per
        // UTF-8 byte, which would give six.
        const QString name = QString::fromUtf8("updater_pelrow_3.0.1.0_张三_-call_win7_x.log");
        const QString log = scratch.filePath(name);
        Utils::installMessageHandler(log);
        qDebug() << "before the upload";

        // The timestamp is taken somewhere inside the call, so it is checked against the seconds
        // before and after instead of one exact value.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // The checks below do not wait, so they rely on this call returning after the answer is in
        // and logged.
        Utils::uploadLog(log);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY(
            server.request.startsWith("POST /api/file.api.php?action=putFailedData HTTP/1.1\r\n"));
        const QByteArray contentType = server.header("Content-Type");
        QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType);

        const QList<FormPart> parts = formParts(contentType, server.body());
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].headers, QByteArray("Content-Disposition: form-data; name=\"key\""));
        QCOMPARE(parts[1].headers,
                 QByteArray("Content-Disposition: form-data; name=\"timestamp\""));
        QCOMPARE(parts[2].headers,
                 QByteArray("Content-Disposition: form-data; name=\"save_name\""));
        QCOMPARE(
            parts[3].headers,
            QByteArray("Content-Disposition: form-data; name=\"save_data\";filename=\"text.txt\""));

        const qint64 timestamp = parts[1].body.toLongLong();
        QVERIFY(timestamp >= before && timestamp <= after);
        // The key is the hex MD5 of the secret followed directly by the timestamp text as sent in
        // the second part.
        QCOMPARE(parts[0].body,
                 QCryptographicHash::hash(secret + parts[1].body, QCryptographicHash::Md5).toHex());
        QCOMPARE(parts[2].body, QByteArray("updater_pelrow_3.0.1.0_??_-call_win7_x.log"));

        // The log as it stood when it was sent, the upload's own first line included; the
        // answer is logged after it.
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(parts[3].body.contains("before the upload"));
        QVERIFY(parts[3].body.contains("========upload Log========"));
        QVERIFY(written.startsWith(parts[3].body));
        QVERIFY(written.mid(parts[3].body.size()).endsWith(" \"stored\"\r\n"));
    }

    void uploadNeedsASecret()
    {
        CapturingServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        configure("[upload]\nurl=http://127.0.0.1:" + QByteArray::number(server.serverPort())
                  + "/api/file.api.php?action=putFailedData\n");
        const QString log = scratch.filePath("nosecret.log");
        Utils::installMessageHandler(log);
        Utils::uploadLog(log);
        // Gives a pending connection the chance to be reported; without it the count could be 0
        // merely because no event was handled.
        QCoreApplication::processEvents();
        QCOMPARE(server.connections, 0);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("no upload secret"));
    }

    // The certificate names the right address, so what is left to object to is that no known
    // authority signed it. The content is served, so the missing request is not due to a missing
    // page.
    void uploadRefusesAnUntrustedCertificate()
    {
        QSslCertificate certificate;
        QSslKey key;
        QString error;
        QVERIFY2(SelfSignedCertificate::create(scratch.path(), "127.0.0.1", { "IP:127.0.0.1" },
                                               &certificate, &key, &error),
                 qPrintable(error));
        HttpTestServer server;
        QVERIFY(server.startTls(certificate, key));
        server.setContent("/api/file.api.php?action=putFailedData", "stored");
        configure("[upload]\nurl="
                  + server.url("/api/file.api.php?action=putFailedData").toEncoded()
                  + "\nsecret=0123456789abcdef0123456789abcdef\n");
        const QString log = scratch.filePath("untrusted.log");
        Utils::installMessageHandler(log);
        Utils::uploadLog(log);
        QVERIFY(server.requests().isEmpty());
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The logged answer is empty, where a completed upload logs "stored".
        QVERIFY(file.readAll().endsWith(" \"\"\r\n"));
    }

    void killProcessesOnlyInTheInstallation()
    {
        // Two copies of one program: the one in the installation stops, the other runs on.
        const QString inside = scratch.filePath("install/castreceiver");
        const QString outside = scratch.filePath("elsewhere/castreceiver");
        for (const QString &path : { inside, outside }) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Both processes then carry the same program name and differ in their folder alone.
            QVERIFY(QFile::copy("/bin/sleep", path));
        }
        QProcess insideProcess;
        QProcess outsideProcess;
        insideProcess.start(inside, { "60" });
        outsideProcess.start(outside, { "60" });
        // Both must be running before the kill, or there would be nothing to find and nothing to
        // spare.
        QVERIFY(insideProcess.waitForStarted() && outsideProcess.waitForStarted());

        ExtractArguments::instance()->installPath = scratch.filePath("install");
        // The second name has no process, which must not disturb the first.
        Utils::killProcesses({ "castreceiver", "servicebeacon" });
        // Ten seconds is far below the 60 the program sleeps, so an end within that time means it
        // was stopped.
        QVERIFY(insideProcess.waitForFinished(10000));
        QCOMPARE(outsideProcess.state(), QProcess::Running);
        outsideProcess.kill();
        outsideProcess.waitForFinished();
    }
};

VUN_TEST_GUILESS_MAIN(TestUpdateHelpers)
#include "tst_updatehelpers.moc"
