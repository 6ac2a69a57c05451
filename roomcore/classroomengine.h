#pragma once

#include "roomcoreexport.h"

#include <QObject>
#include <QReadWriteLock>

class QThread;

namespace VunEngine {

// The classroom engine: one object per process, living on a thread of its own.
//
// instance() creates the engine and its thread on the first call and may be called from any
// thread. release() stops the thread and deletes thread and engine; it must not run while
// another thread calls instance() or uses the engine, and never on the engine's own thread.
// The library owns the engine: callers never delete it.
//
// init() is the engine's entry. Called directly it runs on the caller's thread; invoked through
// a queued connection or QMetaObject::invokeMethod it runs on the engine's thread.
class ROOMCORE_EXPORT ClassRoomEngine : public QObject
{
    Q_OBJECT

public:
    explicit ClassRoomEngine(QObject *parent = nullptr);
    virtual ~ClassRoomEngine();

    static ClassRoomEngine *instance();
    static void release();

public slots:
    virtual void init() = 0;

private:
    static QReadWriteLock m_lock;
    static ClassRoomEngine *m_pInstance;
    static QThread *m_pThread;
};

} // namespace VunEngine
