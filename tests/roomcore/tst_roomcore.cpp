/*
 * Checks the life of the one shared engine: instance() makes it on first use, on a thread of its
 * own, and release() ends both. The tests cover racing first calls, repeated releases, a new start
 * after a release and queued calls. cleanup() releases after each test, also a failed one, so the
 * next begins without an engine.
 */
#include "classroomengine.h"
#include "testenv.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <memory>
#include <vector>

using VunEngine::ClassRoomEngine;

class TestRoomCore : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ClassRoomEngine::release(); }

    void concurrentFirstCallsShareOneEngine();
    void releaseWithoutEngineAndTwiceIsHarmless();
    void releaseEndsEngineAndThread();
    void queuedInitRunsOnEngineThread();
};

void TestRoomCore::concurrentFirstCallsShareOneEngine()
{
    constexpr int callers = 8;
    QSemaphore ready;
    QSemaphore go;
    ClassRoomEngine *engines[callers] = {};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < callers; ++i) {
        // `i` is copied because the loop goes on changing it. Each thread writes its own slot of
        // `engines`, which is read only after wait(), so no lock is needed.
        threads.emplace_back(QThread::create([&, i] {
            ready.release();
            go.acquire();
            engines[i] = ClassRoomEngine::instance();
        }));
        threads.back()->start();
    }
    // All callers wait at the gate, then race for the first instance() together.
    ready.acquire(callers);
    go.release(callers);
    for (const auto &thread : threads)
        QVERIFY(thread->wait(10000));

    ClassRoomEngine *engine = ClassRoomEngine::instance();
    QVERIFY(engine);
    for (ClassRoomEngine *seen : engines)
        QCOMPARE(seen, engine);
    QThread *engineThread = engine->thread();
    QVERIFY(engineThread->isRunning());
    // The callers have ended by now; an engine living on one of their threads would never get its
    // queued calls.
    for (const auto &thread : threads)
        QVERIFY(engineThread != thread.get());
    QVERIFY(engineThread != QThread::currentThread());
    QCOMPARE(engine->metaObject()->className(), "VunEngine::ClassRoomEngine");
}

void TestRoomCore::releaseWithoutEngineAndTwiceIsHarmless()
{
    ClassRoomEngine::release();
    // A QPointer turns null on deletion, so the check touches no deleted object.
    QPointer<ClassRoomEngine> engine = ClassRoomEngine::instance();
    ClassRoomEngine::release();
    QVERIFY(engine.isNull());
    ClassRoomEngine::release();
    QVERIFY(ClassRoomEngine::instance()->thread()->isRunning());
}

void TestRoomCore::releaseEndsEngineAndThread()
{
    QPointer<ClassRoomEngine> first = ClassRoomEngine::instance();
    QPointer<QThread> firstThread = first->thread();
    ClassRoomEngine::release();
    QVERIFY(first.isNull());
    QVERIFY(firstThread.isNull());

    // The address is not compared with the first engine's, since a new object may get the same
    // memory.
    ClassRoomEngine *second = ClassRoomEngine::instance();
    QVERIFY(second);
    QVERIFY(second->thread() != QThread::currentThread());
    QVERIFY(second->thread()->isRunning());
}

void TestRoomCore::queuedInitRunsOnEngineThread()
{
    ClassRoomEngine *engine = ClassRoomEngine::instance();
    // True means only that the call was queued; the marker below shows when it has run.
    QVERIFY(QMetaObject::invokeMethod(engine, "init", Qt::QueuedConnection));

    // Queued calls to one object run in order on its thread: once the marker has run there,
    // so has init().
    QSemaphore done;
    // Written on the engine thread and read here only after the semaphore is acquired, which
    // orders the two.
    QThread *ranOn = nullptr;
    QVERIFY(QMetaObject::invokeMethod(
        engine,
        [&] {
            ranOn = QThread::currentThread();
            done.release();
        },
        Qt::QueuedConnection));
    QVERIFY(done.tryAcquire(1, 10000));
    QCOMPARE(ranOn, engine->thread());
    QVERIFY(ranOn != QThread::currentThread());
}

VUN_TEST_GUILESS_MAIN(TestRoomCore)
#include "tst_roomcore.moc"
