/*
 * Drags a window by the mouse through an event filter: a left press in the allowed area stores the
 * grab offset, moves keep that offset, and a release ends the drag. The filter returns false
 * throughout, so the window still handles these events itself.
 */
#include "widgetkit/movable.h"

#include "journal.h"

#include <QMouseEvent>
#include <QWidget>

Movable::Movable(QWidget *window, int moveType)
    : QObject(window)
    , m_window(window)
    , m_moveType(moveType)
{
    Journal::record(QStringLiteral("Movable.create"), { moveType });
    if (m_window)
        m_window->installEventFilter(this);
}

void Movable::setMoveTriggerArea(int top, int bottom)
{
    Journal::record(QStringLiteral("Movable.setMoveTriggerArea"), { top, bottom });
    m_top = top;
    m_bottom = bottom;
}

bool Movable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int y = mouse->pos().y();
        // The area limits only move type 2; other types drag from the whole window. Top is
        // included and bottom isn't: 0 and 40 accept y 0 to 39.
        const bool inArea = m_moveType != 2 || (y >= m_top && y < m_bottom);
        if (mouse->button() == Qt::LeftButton && inArea) {
            m_dragging = true;
            // Measured from the frame's corner, which is what move() places. A press at (130,120)
            // on a frame at (100,100) stores (30,20); with the pointer at (200,150) the frame goes
            // to (170,130).
            m_grab = mouse->globalPos() - m_window->frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging)
            m_window->move(static_cast<QMouseEvent *>(event)->globalPos() - m_grab);
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
