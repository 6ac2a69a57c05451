#pragma once
// Moves and resizes a frameless top-level window from inside its client area.
//
// activateOn(window) watches the window's mouse events (events that its children leave
// unhandled reach it too): a left press in the title strip (the top `titleHeight` pixels)
// drags the window when movable; a press in the resizable margins resizes it when
// resizable; a double click inside the double-click region (the title strip while none is
// set) invokes the double-click action. A maximised window is neither moved nor resized.
// The helper is a child of its parent; the watched window is not owned.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

class QMouseEvent;
class QWidget;

class FramelessHelper : public QObject
{
    Q_OBJECT

public:
    explicit FramelessHelper(QObject *parent = nullptr);

    void activateOn(QWidget *window);
    // `on` false switches the title strip off.
    void setTopTitle(bool on, int titleHeight);
    void setResizableArea(const QMargins &margins);
    void setWidgetMaximizable(bool on);
    void setWidgetMovable(bool on);
    void setWidgetResizable(bool on);
    // Rubber bands are not drawn on this platform: the window follows the mouse directly.
    void setRubberBandOnMove(bool on);
    void setRubberBandOnResize(bool on);
    // `member` as written by SLOT(name()); the receiver is watched, not owned.
    void setDblClickAction(QObject *receiver, const char *member);
    // In window coordinates.
    void setRegionDblClick(const QRegion &region);

    int titleHeight() const { return m_titleOn ? m_titleHeight : 0; }
    QRegion regionDblClick() const { return m_dblClickRegion; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &pos) const;
    bool inTitle(const QPoint &pos) const;
    void updateCursor(const QPoint &pos);

    QPointer<QWidget> m_window;
    QPointer<QObject> m_receiver;
    QByteArray m_member;
    QRegion m_dblClickRegion;
    QMargins m_resizable;
    int m_titleHeight = 0;
    bool m_titleOn = false;
    bool m_maximizable = false;
    bool m_movable = false;
    bool m_resizableOn = false;
    // Drag state.
    Qt::Edges m_pressEdges;
    bool m_moving = false;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};
