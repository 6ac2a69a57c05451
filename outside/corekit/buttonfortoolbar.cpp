/*
 * Base for toolbar buttons that can open a popup on click or on hover. Subclasses return their
 * popup from the two get...PopupWidget() methods, and this class places it centred under the
 * button and shows it. A null popup, the default, means that nothing appears.
 */
#include "corekit/buttonfortoolbar.h"

#include "corekit/classroomtoolbar.h"

#include <QAction>
#include <QContextMenuEvent>

ButtonForToolbar::ButtonForToolbar(ClassroomToolbar *toolbar, bool withExtraAction)
    : m_toolbar(toolbar)
{
    setDefaultAction(new QAction(this));
    setAutoRaise(true);
    // The lambda calls onClicked() at click time, so an override in a subclass is the one that
    // runs.
    connect(this, &QToolButton::clicked, this, [this] { onClicked(); });
    if (withExtraAction) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this] { onExtraAction(); });
    }
}

ButtonForToolbar::~ButtonForToolbar() = default;

ClassroomInterface *ButtonForToolbar::classroomInterface() const
{
    return m_toolbar ? m_toolbar->classroomInterface() : nullptr;
}

void ButtonForToolbar::onClicked()
{
    if (QWidget *popup = getClickPopupWidget()) {
        adjustPopupWidgetPosition(popup);
        popup->show();
        popup->raise();
    }
}

void ButtonForToolbar::onExtraAction() { }

QWidget *ButtonForToolbar::getHoverPopupWidget()
{
    return nullptr;
}

QWidget *ButtonForToolbar::getClickPopupWidget()
{
    return nullptr;
}

void ButtonForToolbar::adjustPopupWidgetPosition(QWidget *popup)
{
    // Half the popup's width is taken off the button's centre: for a button 40 wide and a popup
    // 200 wide, the popup starts 80 pixels left of the button.
    const QPoint bottomCentre = mapToGlobal(QPoint(width() / 2, height()));
    popup->move(bottomCentre.x() - popup->width() / 2, bottomCentre.y());
}

void ButtonForToolbar::enterEvent(QEvent *event)
{
    QToolButton::enterEvent(event);
    if (QWidget *popup = getHoverPopupWidget()) {
        adjustPopupWidgetPosition(popup);
        popup->show();
    }
}

void ButtonForToolbar::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    // Asks for the popup again, so an override must return the same widget as on entering for it
    // to be hidden.
    if (QWidget *popup = getHoverPopupWidget())
        popup->hide();
}
