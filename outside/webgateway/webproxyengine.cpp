#include "enginecore/coreengine.h"
#include "journal.h"
#include "webgateway.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// A transfer that moves nothing for this long ends with OperationCanceledError.
const int kTransferTimeoutMs = 30000;
} // namespace

namespace VunEngine {

WebProxyEngine::WebProxyEngine(QObject *owner)
    : QObject(owner)
{
}

WebProxyEngine *WebProxyEngine::createInstance(QObject *owner)
{
    Journal::record("WebProxyEngine.createInstance",
                    { owner ? QString::fromLatin1(owner->metaObject()->className()) : QString() });
    return new WebProxyEngine(owner);
}

QNetworkAccessManager *WebProxyEngine::network()
{
    // Created on first use and shared by later requests. As a child of the engine it is deleted
    // with it, and takes its unfinished replies along.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

bool WebProxyEngine::requestDownloadFile(const QString &url)
{
    Journal::record("WebProxyEngine.requestDownloadFile", { url });
    QNetworkRequest request { QUrl(url) };
    request.setTransferTimeout(kTransferTimeoutMs);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network()->get(request);
    // With this as the context object, the lambda is disconnected when the engine is destroyed and
    // can't run on a dead one.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // Deferred, because the reply is still emitting finished while this code runs.
        reply->deleteLater();
        const int error = int(reply->error());
        // An error reply can carry a body of its own, such as an error page; it is dropped so that
        // it isn't taken for the file.
        const QByteArray body = error == 0 ? reply->readAll() : QByteArray();
        emit downloadFileFinished(url, body, error, error == 0 ? QString() : reply->errorString());
    });
    return true;
}

bool WebProxyEngine::requestUploadHomeworkImage(const QString &filePath, const QString &extra)
{
    Journal::record("WebProxyEngine.requestUploadHomeworkImage", { filePath, extra });
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Answered like a failed transfer, still queued and still exactly once.
        QTimer::singleShot(0, this, [this, filePath] {
            // ProtocolFailure isn't 0, so convertUploadHomeworkImageError treats it as a network
            // error and, as no case names it, gives the general upload text.
            emit uploadHomeworkImageFinished({}, int(QNetworkReply::ProtocolFailure), 0, filePath);
        });
        // The finished signal still follows a false result, so a caller that reports both shows
        // the same failure twice.
        return false;
    }
    // The whole file is read into memory here, so the local QFile may close before the transfer
    // starts.
    return postUpload(file.readAll(), QFileInfo(filePath).fileName(), extra, filePath);
}

bool WebProxyEngine::requestUploadHomeworkImage(const QByteArray &data)
{
    Journal::record("WebProxyEngine.requestUploadHomeworkImage", { data.size() });
    // There is no file behind the data, so the finished signal carries an empty path.
    return postUpload(data, QStringLiteral("image"), QString(), QString());
}

bool WebProxyEngine::postUpload(const QByteArray &data, const QString &fileName,
                                const QString &extra, const QString &filePath)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    QString safeName = fileName;
    safeName.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(safeName));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    filePart.setBody(data);
    multi->append(filePart);
    if (!extra.isEmpty()) {
        QHttpPart extraPart;
        extraPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QStringLiteral("form-data; name=\"extra\""));
        extraPart.setBody(extra.toUtf8());
        multi->append(extraPart);
    }

    QNetworkRequest request(QUrl(CoreEngine::instance()->getServerUrl() + "/homework/upload"));
    request.setTransferTimeout(kTransferTimeoutMs);
    // Each upload on a connection of its own. On a kept connection the access manager writes
    // the request's head and its body separately, with Nagle's rule on, so the body waited
    // for the server's delayed acknowledgement of the head (40 ms on Linux, up to 200 ms on
    // Windows) on every upload after the first; a new connection is acknowledged at once.
    auto *uploads = new QNetworkAccessManager(this);
    QNetworkReply *reply = uploads->post(request, multi);
    multi->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, uploads, filePath] {
        uploads->deleteLater(); // and the reply with it
        const int error = int(reply->error());
        QJsonObject answer;
        int errorNo = 0;
        if (error == 0) {
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
            if (doc.isObject()) {
                answer = doc.object();
                errorNo = answer.value("errorNo").toInt();
            }
        }
        emit uploadHomeworkImageFinished(answer, error, errorNo, filePath);
    });
    return true;
}

QString WebProxyError::networkErrorToString(int networkError, const QString &defaultText)
{
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return tr("The server cannot be reached. Please check the network.");
    case QNetworkReply::RemoteHostClosedError:
        return tr("The server closed the connection.");
    case QNetworkReply::TimeoutError:
    // A transfer stopped by kTransferTimeoutMs ends with this code, so it shares the time-out
    // text.
    case QNetworkReply::OperationCanceledError:
        return tr("The network timed out. Please try again.");
    case QNetworkReply::ContentNotFoundError:
        return tr("The file does not exist on the server.");
    default:
        // Codes without a text of their own get the caller's wording, which can name the action
        // that failed.
        return defaultText;
    }
}

QString WebProxyError::convertUploadHomeworkImageError(int networkError, int errorNo)
{
    // The network error goes first: errorNo stays 0 when the transfer failed and would say
    // nothing.
    if (networkError != 0)
        return networkErrorToString(networkError, tr("Upload image error"));
    // The transfer worked but the server refused the image: errorNo 7 gives "Upload image error
    // (7)".
    return tr("Upload image error (%1)").arg(errorNo);
}

} // namespace VunEngine
