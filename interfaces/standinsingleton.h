#pragma once
// The process-wide instance of a stand-in singleton T (a QObject). instance() and release()
// are safe from any thread: the first caller creates the object, which then belongs to the
// application's thread, where its receivers live and where it is released.
//
// T keeps its constructor private and its own static instance()/release(), which call these
// helpers with a function creating it and with the journal name of its release.

#include "journal.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

template<typename T> class StandInSingleton
{
public:
    template<typename Create> static T *instance(Create create)
    {
        {
            QReadLocker locker(&lock());
            if (s_instance)
                return s_instance;
        }
        QWriteLocker locker(&lock());
        if (!s_instance) {
            s_instance = create();
            // It may first be asked for on a pool thread; it still belongs to the
            // application's thread.
            if (QCoreApplication *app = QCoreApplication::instance())
                s_instance->moveToThread(app->thread());
        }
        return s_instance;
    }

    // Records `journalName`, then deletes the instance: at once on its own thread, later
    // (deleteLater) when released from another thread. The next instance() creates a new one.
    static void release(const QString &journalName)
    {
        Journal::record(journalName);
        QWriteLocker locker(&lock());
        if (s_instance && s_instance->thread() != QThread::currentThread())
            s_instance->deleteLater();
        else
            delete s_instance;
        s_instance = nullptr;
    }

    // The lock guarding the instance pointer; T may guard its own state with it too.
    static QReadWriteLock &lock()
    {
        static QReadWriteLock s_lock;
        return s_lock;
    }

private:
    static inline T *s_instance = nullptr;
};
