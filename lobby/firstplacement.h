#pragma once
// Where a window of the shell's own (settings, about, update check, notice centre, finance
// centre) opens the first time: over the main window's centre, inside the free area of the
// main window's screen. A window already placed (moved by the code or dragged by the user)
// keeps its place. GUI thread.

#include <QRect>
#include <QScreen>
#include <QWidget>

inline void placeOnFirstShow(QWidget *window, const QWidget *over)
{
    // A window nobody has placed lies where the window system puts it: with no window
    // manager, the screen's corner, where these windows cover the left bar and each other.
    if (!window || !over || window->isVisible() || window->testAttribute(Qt::WA_Moved))
        return;
    const QScreen *display = over->screen();
    const QRect area = display ? display->availableGeometry() : QRect();
    QPoint topLeft = over->geometry().center() - window->rect().center();
    if (area.isValid()) {
        // The upper left corner wins when the window does not fit.
        topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - window->width())));
        topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - window->height())));
    }
    window->move(topLeft);
}
