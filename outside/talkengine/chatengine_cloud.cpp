/*
 * Writes outgoing cloud files and images to the journal along with the calling thread, and takes
 * the thumbnail out of an image description. The send methods only record and log their arguments.
 */
#include "journal.h"
#include "talkengine.h"

#include <QDebug>
#include <QStringList>
#include <QThread>

namespace VunEngine {

namespace {

// Tests check that the chat engine is called from the thread it lives on.
qulonglong callingThread()
{
    // The thread object's address serves as a plain number that can be compared with the address
    // of the engine's own thread.
    return qulonglong(quintptr(QThread::currentThread()));
}

} // namespace

void ChatEngine::sendCloudFile(const ClusterID &to, int addTime, const QString &bodyText,
                               const QString &extra)
{
    Journal::record("ChatEngine.sendCloudFile",
                    { to.toString(), addTime, bodyText, extra, callingThread() });
    qInfo() << "ChatEngine.sendCloudFile" << to.toString() << bodyText;
}

void ChatEngine::sendCloudImage(const std::vector<ClusterID> &to, int addTime,
                                const QString &bodyText, const QString &extra,
                                const QString &thumbnail)
{
    // One journal entry covers the whole call, however many targets there are; an empty list is
    // recorded too.
    QStringList targets;
    for (const ClusterID &id : to)
        targets << id.toString();
    Journal::record("ChatEngine.sendCloudImage",
                    { targets, addTime, bodyText, extra, thumbnail, callingThread() });
    qInfo() << "ChatEngine.sendCloudImage" << targets << bodyText;
}

QString ChatEngine::cloudImageThumbnail(const QJsonObject &description)
{
    Journal::record("ChatEngine.cloudImageThumbnail", { callingThread() });
    // A missing key or a value that isn't a string gives an empty string.
    return description.value("thumbnail").toString();
}

} // namespace VunEngine
