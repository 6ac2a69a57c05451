/*
 * Shows one shared tooltip label, restyled by each call, and hides it by a single-shot timer.
 * Label, timer and the last text and point live in one static state, created as needed and without
 * a lock; being widgets, they belong to the GUI thread. The last text and point outlast hiding
 * until clearLast.
 */
#include "widgetkit/qcustomtooltip.h"

#include "journal.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

struct TipState
{
    // Becomes null if the label is deleted elsewhere, and the next showText then builds a new one.
    QPointer<QLabel> label;
    QTimer *timer = nullptr;
    QString lastText;
    QPoint lastPoint;
};

TipState &state()
{
    static TipState tip;
    return tip;
}

} // namespace

void QCustomToolTip::showText(const QPoint &point, const QString &text, QWidget *widget,
                              int msecShow, bool arrow, const QMargins &margins,
                              const QColor &textColor, const QColor &backgroundColor)
{
    Journal::record(QStringLiteral("QCustomToolTip.showText"), { text, point, arrow });
    TipState &tip = state();
    tip.lastText = text;
    tip.lastPoint = point;
    if (!tip.label) {
        tip.label = new QLabel;
        tip.label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        tip.label->setAttribute(Qt::WA_DeleteOnClose, false);
        tip.label->setTextFormat(Qt::PlainText);
    }
    if (!tip.timer) {
        tip.timer = new QTimer;
        tip.timer->setSingleShot(true);
        QObject::connect(tip.timer, &QTimer::timeout, [] { hideText(); });
    }
    // Without a widget, the label keeps the font of an earlier call.
    if (widget)
        tip.label->setFont(widget->font());
    tip.label->setContentsMargins(margins);
    tip.label->setStyleSheet(QStringLiteral("QLabel{color:%1;background-color:%2;}")
                                 .arg(textColor.name(), backgroundColor.name()));
    tip.label->setText(text);
    // The size depends on the font, margins and text, so it is taken after all of them are set.
    tip.label->adjustSize();
    tip.label->move(point);
    tip.label->show();
    tip.label->raise();
    // Starting a running timer restarts it, so a new tip gets its full time. A negative time
    // counts as 0 and hides the tip on the next pass of the event loop.
    tip.timer->start(qMax(0, msecShow));
}

void QCustomToolTip::hideText()
{
    TipState &tip = state();
    // Stopped so that a timer left from this tip can't fire after it has been hidden.
    if (tip.timer)
        tip.timer->stop();
    if (tip.label)
        tip.label->hide();
}

bool QCustomToolTip::isVisible()
{
    return state().label && state().label->isVisible();
}

QString QCustomToolTip::lastText()
{
    return state().lastText;
}

QPoint QCustomToolTip::lastPoint()
{
    return state().lastPoint;
}

void QCustomToolTip::clearLast()
{
    // Only the remembered values are cleared; a tip on screen stays.
    state().lastText.clear();
    state().lastPoint = QPoint();
}
