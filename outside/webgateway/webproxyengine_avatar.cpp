#include "journal.h"
#include "webgateway.h"

#include <QMutex>

namespace VunEngine {

namespace {

struct AvatarAnswer
{
    int code = 0;
    int status = 1;
};

QMutex answerMutex;
AvatarAnswer avatarAnswer;

} // namespace

void WebProxyEngine::setSetUserAvatarAnswer(int code, int status)
{
    QMutexLocker locker(&answerMutex);
    avatarAnswer = { code, status };
}

void WebProxyEngine::requestSetUserAvatar(const QByteArray &png)
{
    Journal::record(QStringLiteral("WebProxyEngine.requestSetUserAvatar"), { png });
    AvatarAnswer answer;
    {
        QMutexLocker locker(&answerMutex);
        answer = avatarAnswer;
    }
    const bool ok = answer.code == 0 && answer.status == 1;
    // Offline the stored photo's address carries the photo itself, so that the engine can
    // show the picture the user chose.
    const QString text = ok
        ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())
        : QString();
    // Answered later, as the service's reply would arrive.
    QMetaObject::invokeMethod(
        this,
        [this, text, answer] {
            emit setUserAvatarFinished(text, answer.code, answer.status, QString());
        },
        Qt::QueuedConnection);
}

} // namespace VunEngine
