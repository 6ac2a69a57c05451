/*
 * Provides the one object through which notices are announced, created on first use and
 * registering the types its queued signals carry.
 */
#include "alertpanel.h"
#include "journal.h"

#include <QPointer>

namespace {
QPointer<NoticeCenterObject> g_instance;
}

NoticeCenterObject::NoticeCenterObject()
{
    // The notices may be announced from the engines' threads.
    qRegisterMetaType<QSharedPointer<VunEngine::SnapshotLesson>>();
    qRegisterMetaType<FreeMeetingNoticeInfo>();
}

NoticeCenterObject *NoticeCenterObject::instance()
{
    if (!g_instance)
        g_instance = new NoticeCenterObject;
    return g_instance;
}

void NoticeCenterObject::release()
{
    Journal::record("NoticeCenterObject.release");
    // The QPointer clears itself on deletion, so a later instance() call creates a new object.
    delete g_instance.data();
}
