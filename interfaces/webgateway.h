#pragma once
// webgateway: the web gateway engine, one per window that talks to the service's web
// interfaces. The owner passed to createInstance owns the engine.

#include <QObject>

namespace VunEngine {

class WebProxyEngine : public QObject
{
    Q_OBJECT

public:
    static WebProxyEngine *createInstance(QObject *owner);

    // Profile photo: stores `png` as the user's new photo; setUserAvatarFinished follows,
    // queued, with the stored photo's address in `text` (code 0 and status 1 on success;
    // offline the address is a "data:image/png;base64," one that carries the photo).
    void requestSetUserAvatar(const QByteArray &png);
    // What the next requestSetUserAvatar answers (tests); the default accepts.
    static void setSetUserAvatarAnswer(int code, int status);

signals:
    void setUserAvatarFinished(QString text, int code, int status, QString extra);

private:
    explicit WebProxyEngine(QObject *owner);
};

} // namespace VunEngine
