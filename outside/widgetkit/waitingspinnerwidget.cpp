/*
 * Draws a turning ring of fading lines over its parent, with optional text beneath. start() shows
 * it and runs a repeating timer that advances the leading line; complete() swaps the ring for a
 * message and starts a single-shot timer, which ends in stop() and so hides the widget. If asked
 * to, start() disables the parent and stop() enables it again. Changes of size or text go through
 * updatePosition(), which resizes and, if wanted, recentres.
 */
#include "widgetkit/waitingspinnerwidget.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int kTurnIntervalMs = 80;
constexpr int kTextGap = 8;
constexpr int kTextHeight = 20;

} // namespace

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent,
                                           bool disableParentWhenSpinning)
    : QWidget(parent)
    , m_turnTimer(new QTimer(this))
    , m_completeTimer(new QTimer(this))
    , m_centerOnParent(centerOnParent)
    , m_disableParent(disableParentWhenSpinning)
{
    setObjectName("WaitingSpinnerWidget");
    setAttribute(Qt::WA_TranslucentBackground);
    m_turnTimer->setInterval(kTurnIntervalMs);
    connect(m_turnTimer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % m_lineCount;
        update();
    });
    m_completeTimer->setSingleShot(true);
    m_completeTimer->setInterval(kCompleteShowMs);
    connect(m_completeTimer, &QTimer::timeout, this, &WaitingSpinnerWidget::stop);
    // Parent resizes reach eventFilter(), which updates the position.
    if (parent)
        parent->installEventFilter(this);
    updatePosition();
    // Hidden explicitly, so that showing the parent does not show the spinner.
    hide();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = qMax(0, radius);
    updatePosition();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = qMax(1, length);
    updatePosition();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = qMax(1, width);
    updatePosition();
}

void WaitingSpinnerWidget::setBorderRaius(qreal radius)
{
    m_borderRadius = radius;
    update();
}

void WaitingSpinnerWidget::setOpacity(qreal opacity)
{
    m_opacity = qBound<qreal>(0.0, opacity, 1.0);
    update();
}

void WaitingSpinnerWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void WaitingSpinnerWidget::setText(const QString &text)
{
    m_text = text;
    updatePosition();
    update();
}

void WaitingSpinnerWidget::start()
{
    // A pending timeout from complete() would otherwise hide the new spin.
    m_completeTimer->stop();
    m_completing = false;
    m_spinning = true;
    updatePosition();
    show();
    raise();
    if (m_disableParent && parentWidget())
        parentWidget()->setEnabled(false);
    m_turnTimer->start();
}

void WaitingSpinnerWidget::stop()
{
    m_completeTimer->stop();
    m_completing = false;
    m_spinning = false;
    m_turnTimer->stop();
    hide();
    if (m_disableParent && parentWidget())
        parentWidget()->setEnabled(true);
}

void WaitingSpinnerWidget::complete(const QString &text)
{
    m_text = text;
    m_completing = true;
    m_turnTimer->stop();
    updatePosition();
    show();
    raise();
    update();
    // The parent, if start() disabled it, stays disabled until this timer calls stop().
    m_completeTimer->start();
}

QSize WaitingSpinnerWidget::ringSize() const
{
    // The ring's outer diameter plus one line width of slack: radius 10, length 10 and width 2
    // give 42. At the setters' lower limits of 0, 1 and 1 it is still 3.
    const int side = 2 * (m_innerRadius + m_lineLength) + m_lineWidth;
    return QSize(side, side);
}

void WaitingSpinnerWidget::updatePosition()
{
    const QSize ring = ringSize();
    const int textWidth = m_text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_text) + 16;
    // Text adds 28 pixels of height, so a 42 pixel ring with text makes a widget 70 pixels high.
    const QSize size(qMax(ring.width(), textWidth),
                     ring.height() + (m_text.isEmpty() ? 0 : kTextGap + kTextHeight));
    resize(size);
    if (m_centerOnParent && parentWidget())
        move((parentWidget()->width() - size.width()) / 2,
             (parentWidget()->height() - size.height()) / 2);
}

bool WaitingSpinnerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updatePosition();
    return QWidget::eventFilter(watched, event);
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize ring = ringSize();
    if (!m_completing) {
        painter.save();
        // The origin moves to the ring's centre; each line is then drawn along its own rotated x
        // axis, starting at the inner radius.
        painter.translate(width() / 2.0, ring.height() / 2.0);
        for (int i = 0; i < m_lineCount; ++i) {
            painter.save();
            painter.rotate(360.0 * i / m_lineCount);
            painter.translate(m_innerRadius, 0);
            // Lines fade behind the leading one, so the ring seems to turn.
            const int distance = (m_step - i + m_lineCount) % m_lineCount;
            QColor color = m_color;
            color.setAlphaF(m_opacity * (1.0 - 0.8 * distance / m_lineCount));
            painter.setBrush(color);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(QRectF(0, -m_lineWidth / 2.0, m_lineLength, m_lineWidth),
                                    m_borderRadius, m_borderRadius);
            painter.restore();
        }
        painter.restore();
    }
    if (!m_text.isEmpty()) {
        painter.setPen(m_color);
        // While completing there is no ring, so the message takes the whole widget.
        const QRect textRect
            = m_completing ? rect() : QRect(0, ring.height() + kTextGap, width(), kTextHeight);
        painter.drawText(textRect, Qt::AlignCenter, m_text);
    }
}
