#include "updaterconfiguration.h"
#include "utils.h"
#include "vunnetworkaccessmanager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkRequest>
#include <memory>

namespace {

// Pairs an error code with its untranslated English sentence; the text points to a string literal
// and is never freed.
struct ErrorText
{
    QNetworkReply::NetworkError code;
    const char *text;
};

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it in English; the
// lookup happens later through tr(). The context must stay "Utils", the one Utils::tr() searches,
// or the sentence would stay English. Codes without a row, such as UnknownNetworkError, take the
// fallback in networkErrorText.
const ErrorText errorTexts[] = {
    { QNetworkReply::ConnectionRefusedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The remote server refused the connection (the server is not "
                        "accepting requests)") },
    { QNetworkReply::RemoteHostClosedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The remote server closed the connection prematurely, before the "
                        "entire reply was received and processed") },
    { QNetworkReply::HostNotFoundError,
      QT_TRANSLATE_NOOP("Utils", "The remote host name was not found (invalid hostname)") },
    { QNetworkReply::TimeoutError,
      QT_TRANSLATE_NOOP("Utils", "The connection to the remote server timed out") },
    { QNetworkReply::OperationCanceledError, QT_TRANSLATE_NOOP("Utils", "Reply timeout") },
    { QNetworkReply::SslHandshakeFailedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The SSL/TLS handshake failed and the encrypted channel could not "
                        "be established. The sslErrors() signal should have been "
                        "emitted.") },
    { QNetworkReply::TemporaryNetworkFailureError,
      QT_TRANSLATE_NOOP("Utils",
                        "The connection was broken due to disconnection from the "
                        "network, however the system has initiated roaming to another "
                        "access point. The request should be resubmitted and will be "
                        "processed as soon as the connection is re-established.") },
    { QNetworkReply::NetworkSessionFailedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The connection was broken due to disconnection from the network "
                        "or failure to start the network.") },
    { QNetworkReply::BackgroundRequestNotAllowedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The background request is not currently allowed due to platform "
                        "policy.") },
    { QNetworkReply::ProxyConnectionRefusedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The connection to the proxy server was refused (the proxy "
                        "server is not accepting requests)") },
    { QNetworkReply::ProxyConnectionClosedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The proxy server closed the connection prematurely, before the "
                        "entire reply was received and processed") },
    { QNetworkReply::ProxyNotFoundError,
      QT_TRANSLATE_NOOP("Utils", "The proxy host name was not found (invalid proxy hostname)") },
    { QNetworkReply::ProxyTimeoutError,
      QT_TRANSLATE_NOOP("Utils",
                        "The connection to the proxy timed out or the proxy did not "
                        "reply in time to the request sent") },
    { QNetworkReply::ProxyAuthenticationRequiredError,
      QT_TRANSLATE_NOOP("Utils",
                        "The proxy requires authentication in order to honour the "
                        "request but did not accept any credentials offered (if any)") },
    { QNetworkReply::ContentAccessDenied,
      QT_TRANSLATE_NOOP("Utils",
                        "The access to the remote content was denied (similar to HTTP "
                        "error 401)") },
    { QNetworkReply::ContentOperationNotPermittedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The operation requested on the remote content is not "
                        "permitted") },
    { QNetworkReply::ContentNotFoundError,
      QT_TRANSLATE_NOOP("Utils",
                        "The remote content was not found at the server (similar to HTTP "
                        "error 404)") },
    { QNetworkReply::AuthenticationRequiredError,
      QT_TRANSLATE_NOOP("Utils",
                        "The remote server requires authentication to serve the content "
                        "but the credentials provided were not accepted (if any)") },
    { QNetworkReply::ContentReSendError,
      QT_TRANSLATE_NOOP("Utils",
                        "The request needed to be sent again, but this failed for "
                        "example because the upload data could not be read a second "
                        "time.") },
    { QNetworkReply::ContentConflictError,
      QT_TRANSLATE_NOOP("Utils",
                        "The request could not be completed due to a conflict with the "
                        "current state of the resource.") },
    { QNetworkReply::ContentGoneError,
      QT_TRANSLATE_NOOP("Utils", "The requested resource is no longer available at the server.") },
    { QNetworkReply::ProtocolUnknownError,
      QT_TRANSLATE_NOOP("Utils",
                        "The Network Access API cannot honor the request because the "
                        "protocol is not known") },
    { QNetworkReply::ProtocolInvalidOperationError,
      QT_TRANSLATE_NOOP("Utils", "The requested operation is invalid for this protocol") },
    { QNetworkReply::ProtocolFailure,
      QT_TRANSLATE_NOOP("Utils",
                        "A breakdown in protocol was detected (parsing error, invalid or "
                        "unexpected responses, etc.)") },
    { QNetworkReply::InternalServerError,
      QT_TRANSLATE_NOOP("Utils",
                        "The server encountered an unexpected condition which prevented "
                        "it from fulfilling the request.") },
    { QNetworkReply::OperationNotImplementedError,
      QT_TRANSLATE_NOOP("Utils",
                        "The server does not support the functionality required to "
                        "fulfill the request.") },
    { QNetworkReply::ServiceUnavailableError,
      QT_TRANSLATE_NOOP("Utils", "The server is unable to handle the request at this time.") },
};

// Builds a form field whose small body is held in memory; the log itself does not go through here,
// because it is read from a device.
QHttpPart formPart(const QByteArray &disposition, const QByteArray &body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(body);
    return part;
}

} // namespace

const int Utils::redirectLimit = 10;

bool Utils::isRedirect(int httpStatus)
{
    return httpStatus == 301 || httpStatus == 302 || httpStatus == 303 || httpStatus == 305
        || httpStatus == 307;
}

QString Utils::networkErrorText(QNetworkReply::NetworkError code, const QString &errorString)
{
    for (const ErrorText &entry : errorTexts) {
        // Translated at each call rather than when the table is built, so the sentence follows the
        // translator installed at that moment.
        if (entry.code == code)
            return tr(entry.text);
    }
    return errorString;
}

void Utils::uploadLog(const QString &logFilePath)
{
    // Logged before the file is opened below, so with the run log as the argument this line is
    // part of what gets uploaded.
    qDebug() << "========upload Log========";
    const UpdaterConfiguration &configuration = UpdaterConfiguration::current();
    // The key cannot be formed without the secret, so nothing is sent.
    if (configuration.uploadSecret.isEmpty()) {
        qDebug() << "upload skipped: no upload secret configured";
        return;
    }

    // Taken once and used both in the key and as a form field: the service can only recompute the
    // key from the very same digits.
    const QByteArray timestamp = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    // The key is the MD5, as 32 hexadecimal digits, of the secret directly followed by the
    // timestamp: secret "abc" at 1700000000 hashes "abc1700000000". The form carries the key and
    // the timestamp, not the secret.
    const QByteArray key = QCryptographicHash::hash(configuration.uploadSecret.toUtf8() + timestamp,
                                                    QCryptographicHash::Md5)
                               .toHex();

    // Declared before the manager and the reply, and therefore destroyed after them: the reply
    // reads from the form while sending and must not outlive it.
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    form->append(formPart(QByteArrayLiteral("form-data; name=\"key\""), key));
    form->append(formPart(QByteArrayLiteral("form-data; name=\"timestamp\""), timestamp));
    // Only the name is sent, without its folders.
    form->append(formPart(QByteArrayLiteral("form-data; name=\"save_name\""),
                          QFileInfo(logFilePath).fileName().toLatin1()));

    // The log is streamed from the file while the request is sent; it may still grow, and
    // what is on disk when the part is read is what the service receives.
    QHttpPart data;
    // The filename attribute marks this part as a file. It is a fixed text; the log's real name
    // travels in "save_name".
    data.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"save_data\";filename=\"text.txt\""));
    // setBodyDevice does not take ownership, so the form is made the parent and deletes the file
    // with itself. The file has to stay open until the reply has finished.
    auto *file = new QFile(logFilePath, form.get());
    // A log that cannot be opened does not stop the request: the part is then sent with an empty
    // body.
    if (file->open(QIODevice::ReadOnly))
        data.setBodyDevice(file);
    else
        data.setBody(QByteArray());
    form->append(data);

    Updater::VunNetworkAccessManager manager;
    QNetworkRequest request(QUrl(configuration.uploadUrl));
    // post takes ownership of neither the form nor the reply for this function. The reply,
    // declared last of the three, is deleted first, while its manager and form still exist.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, form.get()));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    // Written after the transfer, so the answer is in the local log but not in the uploaded copy.
    qDebug() << reply->readAll();
    file->close();
}
