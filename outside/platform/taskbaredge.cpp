/*
 * Tells which screen edge the taskbar occupies and which rectangle it covers. A simulated edge,
 * kept under a mutex, takes precedence; without one the answer comes from comparing the primary
 * screen's full and available geometry.
 */
#include "platform.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>

namespace Platform {

namespace {

struct Simulated
{
    QMutex mutex;
    TaskbarEdge edge = TaskbarEdge::Unknown;
    QRect rect;
};

Simulated &simulated()
{
    static Simulated s;
    return s;
}

} // namespace

// Passing Unknown ends the simulation: the rectangle is cleared and taskbarEdge() measures the
// screen again.
void simulateTaskbar(TaskbarEdge edge, const QRect &rect)
{
    QMutexLocker locker(&simulated().mutex);
    simulated().edge = edge;
    simulated().rect = edge == TaskbarEdge::Unknown ? QRect() : rect;
}

TaskbarEdge taskbarEdge(QRect *rect)
{
    {
        // The inner block releases the mutex before the screen is queried.
        QMutexLocker locker(&simulated().mutex);
        if (simulated().edge != TaskbarEdge::Unknown) {
            if (rect)
                *rect = simulated().rect;
            return simulated().edge;
        }
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        if (rect)
            *rect = QRect();
        return TaskbarEdge::Unknown;
    }
    const QRect full = screen->geometry();
    const QRect avail = screen->availableGeometry();
    // The panel sits where the available area leaves the widest strip of the screen.
    struct Strip
    {
        TaskbarEdge edge;
        int size;
        QRect area;
    };
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for the first one
    // outside. With a 1920x1080 screen at 0,0 and 1040 available rows, Bottom gets 1079 - 1039 =
    // 40 and its area starts at y 1040.
    const Strip strips[] = {
        { TaskbarEdge::Left, avail.left() - full.left(),
          QRect(full.left(), full.top(), avail.left() - full.left(), full.height()) },
        { TaskbarEdge::Top, avail.top() - full.top(),
          QRect(full.left(), full.top(), full.width(), avail.top() - full.top()) },
        { TaskbarEdge::Right, full.right() - avail.right(),
          QRect(avail.right() + 1, full.top(), full.right() - avail.right(), full.height()) },
        { TaskbarEdge::Bottom, full.bottom() - avail.bottom(),
          QRect(full.left(), avail.bottom() + 1, full.width(), full.bottom() - avail.bottom()) },
    };
    const Strip *best = nullptr;
    for (const Strip &s : strips) {
        // On a tie the earlier entry wins, and without a positive strip the result is Unknown with
        // an empty rectangle.
        if (s.size > 0 && (!best || s.size > best->size))
            best = &s;
    }
    if (rect)
        *rect = best ? best->area : QRect();
    return best ? best->edge : TaskbarEdge::Unknown;
}

} // namespace Platform
