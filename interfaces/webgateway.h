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

#include "webgateway/webproxyerror.h"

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

    // Profile photo: stores `png` as the user's new photo; setUserAvatarFinished follows,
    // queued, with the stored photo's address in `text` (code 0 and status 1 on success;
    // offline the address is a "data:image/png;base64," one that carries the photo).
    void requestSetUserAvatar(const QByteArray &png);
    // What the next requestSetUserAvatar answers (tests); the default accepts.
    static void setSetUserAvatarAnswer(int code, int status);

signals:
    void downloadFileFinished(const QString &url, const QByteArray &data, int networkError,
                              const QString &errorText);
    void uploadHomeworkImageFinished(const QJsonObject &reply, int networkError, int errorNo,
                                     const QString &filePath);
    void setUserAvatarFinished(QString text, int code, int status, QString extra);

private:
    explicit WebProxyEngine(QObject *owner);
    bool postUpload(const QByteArray &data, const QString &fileName, const QString &extra,
                    const QString &filePath);
    QNetworkAccessManager *network();

    QNetworkAccessManager *m_network = nullptr;
};

} // namespace VunEngine
