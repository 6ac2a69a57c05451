/*
 * A side panel that slides in and out by animating its own geometry: the right edge stays in place
 * while the left edge moves. drawer() opens it and indrawn() closes it, both with the same
 * animation, so each stops a running one first.
 */
#include "journal.h"
#include "profilepanel.h"

#include <QPropertyAnimation>

ClusterInfoDrawerWidget::ClusterInfoDrawerWidget(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QPropertyAnimation(this, "geometry", this))
{
    setObjectName("ClusterInfoDrawerWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#ClusterInfoDrawerWidget{background:#FFFFFF;"
                  "border-left:1px solid #E5E5E5;}");
    m_animation->setDuration(200);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        // Opening ends here too, but with its full width; a width of zero marks the end of
        // closing.
        if (width() <= 0)
            hide();
    });
}

void ClusterInfoDrawerWidget::drawer(const QRect &rect, int direction)
{
    Journal::record("ClusterInfoDrawerWidget.drawer", { rect, direction });
    QRect target = rect;
    // rect arrives in global coordinates, while a child's geometry is relative to its parent.
    if (QWidget *p = parentWidget())
        target.moveTopLeft(p->mapFromGlobal(rect.topLeft()));
    QRect start = target;
    // setLeft() keeps the right edge, so a target spanning x 700 to 999 starts at 1000 with width
    // 0.
    start.setLeft(target.right() + 1); // direction 0: out of the right edge
    m_animation->stop();
    m_animation->setStartValue(start);
    m_animation->setEndValue(target);
    setGeometry(start);
    show();
    raise();
    m_animation->start();
}

void ClusterInfoDrawerWidget::indrawn(bool immediately)
{
    Journal::record("ClusterInfoDrawerWidget.indrawn", { immediately });
    m_animation->stop();
    if (immediately || !isVisible()) {
        resize(0, height());
        hide();
        return;
    }
    // Starting from the current geometry lets a half-finished opening turn back from where it
    // stands.
    QRect end = geometry();
    end.setLeft(end.right() + 1);
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(end);
    m_animation->start();
}

bool ClusterInfoDrawerWidget::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}
