#include "avatarbutton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

AvatarButton::AvatarButton(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_Hover, true);
    installEventFilter(this);
}

void AvatarButton::setHoverPixmap(const QPixmap &pixmap)
{
    m_hoverPixmap = pixmap;
    update();
}

bool AvatarButton::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled button neither lights up nor clicks; the events still reach the label.
    if (watched == this && isEnabled()) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            m_hovering = true;
            update();
            break;
        case QEvent::HoverLeave:
            m_hovering = false;
            update();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A click may run a dialog's loop during which the button's window is
                // deleted: then the press must not be delivered to it any further.
                const QPointer<AvatarButton> guard(this);
                emit click();
                if (!guard)
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void AvatarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_hovering) {
        painter.drawPixmap(rect(), m_hoverPixmap);
        return;
    }
    const QPixmap own = pixmap(Qt::ReturnByValue);
    if (!own.isNull())
        painter.drawPixmap(rect(), own);
}
