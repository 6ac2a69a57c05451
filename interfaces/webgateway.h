#pragma once
// webgateway: the web gateway engine, one per window that talks to the service's web
// interfaces. The owner passed to createInstance owns the engine. GUI thread.
//
// Every request is answered by exactly one finished signal, queued (never from inside the
// request call). networkError is 0 for a transfer that ended with an HTTP success; any
// transport failure or HTTP error status gives a non-zero value (the QNetworkReply error
// number). Transfers that make no progress for 30 seconds end with a time-out error.
//
// Downloads: requestDownloadFile(url) is a plain GET of `url`; downloadFileFinished carries
// the url as asked for, the body, the error and the reply's error text.
//
// Homework image uploads: a multipart/form-data POST to the server's base address
// (enginecore CoreEngine::getServerUrl()) + "/homework/upload", the image in the part
// "file" (file name: the file's own name, or "image" for the byte form), and the optional
// `extra` text in a part "extra" when it is not empty. The server answers JSON
// {"errorNo": n, "image": {"Path", "Src", "Qal", "Lpic", "Mpic", "Spic"}}; success is
// errorNo 1. uploadHomeworkImageFinished carries the answer object, the network error,
// errorNo (0 when the answer is not a JSON object) and the path of the file that was sent
// (empty for the byte form), so that a caller with several uploads knows which one ended.

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace VunEngine {

class WebProxyEngine : public QObject
{
    Q_OBJECT

public:
    static WebProxyEngine *createInstance(QObject *owner);

    // True when the request was sent (its finished signal follows).
    bool requestDownloadFile(const QString &url);
    bool requestUploadHomeworkImage(const QString &filePath, const QString &extra);
    bool requestUploadHomeworkImage(const QByteArray &data);

signals:
    void downloadFileFinished(const QString &url, const QByteArray &data, int networkError,
                              const QString &errorText);
    void uploadHomeworkImageFinished(const QJsonObject &reply, int networkError, int errorNo,
                                     const QString &filePath);

private:
    explicit WebProxyEngine(QObject *owner);
    bool postUpload(const QByteArray &data, const QString &fileName, const QString &extra,
                    const QString &filePath);
    QNetworkAccessManager *network();

    QNetworkAccessManager *m_network = nullptr;
};

// The user's texts for the gateway's failures.
class WebProxyError
{
    Q_DECLARE_TR_FUNCTIONS(WebProxyError)

public:
    // The text for a transport or HTTP failure; `defaultText` for one without a text of its
    // own (and for 0).
    static QString networkErrorToString(int networkError, const QString &defaultText);
    // The text for a failed homework image upload: the network's text when networkError is
    // not 0, else the server's errorNo.
    static QString convertUploadHomeworkImageError(int networkError, int errorNo);
};

} // namespace VunEngine
