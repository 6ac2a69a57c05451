/*
 * Keeps user pictures by uid behind one mutex and hands them out as pixmaps, drawing a grey disc
 * when there is none or after stop().
 */
#include "enginecore/avatarmanager.h"

#include <QMutexLocker>
#include <QPainter>

AvatarManager &AvatarManager::instance()
{
    static AvatarManager manager;
    return manager;
}

bool AvatarManager::hasAavatar(quint64 uid) const
{
    QMutexLocker locker(&m_mutex);
    return !m_stopped && m_avatars.contains(uid);
}

QPixmap AvatarManager::getUserAvatar(quint64 uid) const
{
    // The image is copied out under the lock, and the drawing and conversion happen after it is
    // released, so other threads do not wait for them.
    QImage picture;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_stopped)
            picture = m_avatars.value(uid);
    }
    if (picture.isNull()) {
        picture = QImage(96, 96, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD8, 0xDC, 0xE3));
        painter.drawEllipse(picture.rect());
    }
    return QPixmap::fromImage(picture);
}

void AvatarManager::stop()
{
    QMutexLocker locker(&m_mutex);
    // The stored pictures stay, but lookups act as if there were none.
    m_stopped = true;
}

void AvatarManager::setAvatar(quint64 uid, const QImage &image)
{
    QMutexLocker locker(&m_mutex);
    m_avatars.insert(uid, image);
}

void AvatarManager::removeAvatar(quint64 uid)
{
    QMutexLocker locker(&m_mutex);
    m_avatars.remove(uid);
}
