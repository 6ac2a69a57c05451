#pragma once
// Lets the user drag a frameless window. Move type 2 moves the window while the left button
// is held after a press inside the trigger area (rows `top` to `bottom` of the window, in
// window coordinates); move type 1 moves it from anywhere. Owned by the caller (a child of
// the window); GUI thread.

#include <QObject>
#include <QPoint>

class QWidget;

class Movable : public QObject
{
    Q_OBJECT

public:
    Movable(QWidget *window, int moveType);

    int moveType() const { return m_moveType; }
    void setMoveTriggerArea(int top, int bottom);
    // The rows 0 to `height`.
    void setMoveTriggerArea(int height) { setMoveTriggerArea(0, height); }
    int triggerTop() const { return m_top; }
    int triggerBottom() const { return m_bottom; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    int m_moveType;
    int m_top = 0;
    int m_bottom = 0;
    bool m_dragging = false;
    QPoint m_grab;
};
