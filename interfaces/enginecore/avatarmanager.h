#pragma once
// The users' avatar pictures. One instance per process; use it on the GUI thread.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPixmap>

namespace VunEngine {
class CoreEngineControl;
}

class AvatarManager
{
public:
    static AvatarManager &instance();

    bool hasAavatar(quint64 uid) const;
    // The user's avatar, or a neutral placeholder when there is none.
    QPixmap getUserAvatar(quint64 uid) const;
    // Stops fetching avatars (at shutdown); later requests give placeholders until the
    // next sign-in of the offline engine (CoreEngineControl::signIn).
    void stop();

    // The offline engine's store: the pictures it knows.
    void setAvatar(quint64 uid, const QImage &image);
    void removeAvatar(quint64 uid);

private:
    friend class VunEngine::CoreEngineControl;
    AvatarManager() = default;

    mutable QMutex m_mutex;
    QHash<quint64, QImage> m_avatars;
    bool m_stopped = false;
};
