#include "platform.h"

#include <QGuiApplication>
#include <QScreen>

namespace Platform {

TaskbarEdge taskbarEdge(QRect *rect)
{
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
        if (s.size > 0 && (!best || s.size > best->size))
            best = &s;
    }
    if (rect)
        *rect = best ? best->area : QRect();
    return best ? best->edge : TaskbarEdge::Unknown;
}

} // namespace Platform
