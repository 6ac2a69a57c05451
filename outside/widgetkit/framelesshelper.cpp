/*
 * Lets the user move and resize a frameless window with the mouse by filtering its events. A left
 * press decides between resizing, moving and neither, and saves the starting pointer position and
 * geometry; later moves are worked out from these, and a release ends the drag. With no button
 * down, moves only update the cursor. Events used for a drag or a double-click action are
 * consumed, the others go on to the window.
 */
#include "widgetkit/framelesshelper.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

FramelessHelper::FramelessHelper(QObject *parent)
    : QObject(parent)
{
}

void FramelessHelper::activateOn(QWidget *window)
{
    // One helper serves one window: the old one must lose the filter first. Passing null only
    // detaches.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window) {
        // Without tracking, move events come only while a button is down, and the resize cursor
        // would not show on hovering.
        window->setMouseTracking(true);
        window->installEventFilter(this);
    }
}

void FramelessHelper::setTopTitle(bool on, int titleHeight)
{
    m_titleOn = on;
    m_titleHeight = titleHeight;
}

void FramelessHelper::setResizableArea(const QMargins &margins)
{
    m_resizable = margins;
}

void FramelessHelper::setWidgetMaximizable(bool on)
{
    m_maximizable = on;
}

void FramelessHelper::setWidgetMovable(bool on)
{
    m_movable = on;
}

void FramelessHelper::setWidgetResizable(bool on)
{
    m_resizableOn = on;
}

void FramelessHelper::setRubberBandOnMove(bool) { }

void FramelessHelper::setRubberBandOnResize(bool) { }

void FramelessHelper::setDblClickAction(QObject *receiver, const char *member)
{
    m_receiver = receiver;
    // SLOT() prefixes the signature with a code digit; invokeMethod wants the bare name.
    QByteArray name(member ? member : "");
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    // Only the name is kept: "1toggleMax()" ends up as "toggleMax". The member is later invoked
    // without arguments, so it must be callable with none.
    const int paren = name.indexOf('(');
    m_member = paren < 0 ? name : name.left(paren);
}

void FramelessHelper::setRegionDblClick(const QRegion &region)
{
    m_dblClickRegion = region;
}

Qt::Edges FramelessHelper::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    // A maximized window has no edges to drag, which also stops the resize cursor from showing.
    if (!m_resizableOn || !m_window || m_window->isMaximized())
        return edges;
    const QRect r = m_window->rect();
    // Each margin is the width of its strip in pixels. In a window 100 wide, right() is 99, so
    // margins of 5 take x 0 to 4 on the left and 95 to 99 on the right. Near a corner two edges
    // are set together.
    if (pos.x() < r.left() + m_resizable.left())
        edges |= Qt::LeftEdge;
    if (pos.x() > r.right() - m_resizable.right())
        edges |= Qt::RightEdge;
    if (pos.y() < r.top() + m_resizable.top())
        edges |= Qt::TopEdge;
    if (pos.y() > r.bottom() - m_resizable.bottom())
        edges |= Qt::BottomEdge;
    return edges;
}

// The band starts at the window's top and excludes titleHeight itself: a height of 30 covers y 0
// to 29.
bool FramelessHelper::inTitle(const QPoint &pos) const
{
    return m_titleOn && pos.y() >= 0 && pos.y() < m_titleHeight;
}

void FramelessHelper::updateCursor(const QPoint &pos)
{
    const Qt::Edges e = edgesAt(pos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are tested before single edges, since a corner also matches the single-edge tests
    // below.
    if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    // Unsetting, rather than setting an arrow, gives the window back its inherited cursor.
    if (shape == Qt::ArrowCursor)
        m_window->unsetCursor();
    else
        m_window->setCursor(shape);
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Edges win over the title: where the top strip overlaps the title band, a press resizes.
        m_pressEdges = edgesAt(mouse->pos());
        m_moving = !m_pressEdges && m_movable && inTitle(mouse->pos()) && !m_window->isMaximized();
        // Global positions, because the window moves under the pointer during a drag and local
        // ones would shift with it.
        m_pressGlobal = mouse->globalPos();
        m_pressGeometry = m_window->geometry();
        if (m_pressEdges || m_moving)
            return true;
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            updateCursor(mouse->pos());
            break;
        }
        const QPoint delta = mouse->globalPos() - m_pressGlobal;
        // The offset is added to the saved corner, not the current one, so it isn't counted again
        // on each move event.
        if (m_moving) {
            m_window->move(m_pressGeometry.topLeft() + delta);
            return true;
        }
        if (m_pressEdges) {
            QRect g = m_pressGeometry;
            const QSize min = m_window->minimumSize();
            // The dragged edge stops at the minimum size so that the opposite edge stays put. With
            // left 100, right 399 and a minimum width of 200, left can go up to 399 - 200 + 1 =
            // 200; a drag of 150 would ask for 250 and gets 200.
            if (m_pressEdges & Qt::LeftEdge)
                g.setLeft(qMin(g.left() + delta.x(), g.right() - min.width() + 1));
            // The same limit from the other side: right can't go below 100 + 200 - 1 = 299.
            if (m_pressEdges & Qt::RightEdge)
                g.setRight(qMax(g.right() + delta.x(), g.left() + min.width() - 1));
            if (m_pressEdges & Qt::TopEdge)
                g.setTop(qMin(g.top() + delta.y(), g.bottom() - min.height() + 1));
            if (m_pressEdges & Qt::BottomEdge)
                g.setBottom(qMax(g.bottom() + delta.y(), g.top() + min.height() - 1));
            m_window->setGeometry(g);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // Only a release that ends a drag is consumed; one that follows a plain click must reach
        // the window.
        if (m_moving || m_pressEdges) {
            m_moving = false;
            m_pressEdges = {};
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_maximizable || !m_receiver
            || m_member.isEmpty())
            break;
        // Without a region of its own, the double click counts in the title band, which needs
        // setTopTitle to be on.
        const bool inside = m_dblClickRegion.isEmpty() ? inTitle(mouse->pos())
                                                       : m_dblClickRegion.contains(mouse->pos());
        if (inside) {
            QMetaObject::invokeMethod(m_receiver, m_member.constData());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
