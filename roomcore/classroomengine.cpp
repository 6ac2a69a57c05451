#include "classroomengine.h"

#include "classroomengineimpl.h"

#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

namespace VunEngine {

QReadWriteLock ClassRoomEngine::m_lock;
ClassRoomEngine *ClassRoomEngine::m_pInstance = nullptr;
QThread *ClassRoomEngine::m_pThread = nullptr;

ClassRoomEngine::ClassRoomEngine(QObject *parent)
    : QObject(parent)
{
}

ClassRoomEngine::~ClassRoomEngine() = default;

ClassRoomEngine *ClassRoomEngine::instance()
{
    // The quick test reads under the read lock: an unguarded read of a pointer that another
    // thread is writing is a data race, and could hand out an engine not yet moved to its
    // thread. Readers do not block each other, so the common path stays cheap.
    {
        QReadLocker reader(&m_lock);
        if (m_pInstance)
            return m_pInstance;
    }
    QWriteLocker writer(&m_lock);
    if (!m_pInstance) {
        m_pThread = new QThread;
        m_pInstance = new ClassRoomEngineImpl;
        m_pInstance->moveToThread(m_pThread);
        m_pThread->start(QThread::InheritPriority);
    }
    return m_pInstance;
}

void ClassRoomEngine::release()
{
    if (!m_pInstance)
        return;
    m_pThread->quit();
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    // The engine's thread has ended, so nothing runs on it while it is deleted here.
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace VunEngine
