#include "journal.h"
#include "webgateway.h"

#include <QCryptographicHash>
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
    const QString text = ok
        ? QStringLiteral("avatar/%1.png")
              .arg(QString::fromLatin1(
                  QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex()))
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
