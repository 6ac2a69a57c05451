#pragma once
// The client's tool tip: a small plain-text pop-up at a screen point that hides itself after
// `msecShow` milliseconds. One tool tip at a time, process-wide; GUI thread. The last text
// and point shown are kept for tests.

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QString>

class QWidget;

class QCustomToolTip
{
public:
    // `text` is shown as plain text; `arrow` draws a pointer under the box.
    static void showText(const QPoint &point, const QString &text, QWidget *widget, int msecShow,
                         bool arrow, const QMargins &margins, const QColor &textColor,
                         const QColor &backgroundColor);
    static void hideText();
    static bool isVisible();

    static QString lastText();
    static QPoint lastPoint();
    static void clearLast();
};
