/*
 * Builds a frameless, translucent dialog whose outer layout holds one frame, with the title row
 * stacked above an expanding content area. The title's buttons are wired straight to the dialog,
 * while the public setters only pass values on to the title's children or the content layout.
 * Painting goes through the style, so the look comes from the style sheet.
 */
#include "meetingnormalpopupdialog.h"

#include "enginecore/globalstyle.h"
#include "meetingnormadialogtitle.h"
#include "widgetkit/movable.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

MeetingNormalPopupDialog::MeetingNormalPopupDialog(QWidget *parent)
    : QDialog(parent)
{
    // The existing flags are kept, so the window stays a dialog while it loses its system frame.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    GlobalStyle::getInstance()->applyCurrentStyle(
        this, QStringLiteral("QDialog_BorderImage_WhiteBg"), false);
    // Without a system title bar there is nothing to drag, so this helper moves the window.
    movable = new Movable(this, 2);
    movable->setMoveTriggerArea(10, 60);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    auto *frame = new QWidget(this);
    frame->setObjectName("frameWidget");
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    title = new MeetingNormaDialogTitle(frame);
    contentWidget = new QWidget(frame);
    contentWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contentLayout = new QVBoxLayout(contentWidget);
    frameLayout->addWidget(title);
    frameLayout->addWidget(contentWidget);

    connect(title->minButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    // A dialog run with exec() therefore returns Rejected when closed here.
    connect(title->closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MeetingNormalPopupDialog::addContentWidget(QWidget *widget)
{
    // The layout reparents the widget to contentWidget, which then owns it; repeated calls stack
    // widgets downwards.
    contentLayout->addWidget(widget);
}

void MeetingNormalPopupDialog::setTitle(const QString &text)
{
    title->titleLabel->setText(text);
}

void MeetingNormalPopupDialog::setMinimizeButtonVisible(bool visible)
{
    title->minButton->setVisible(visible);
}

void MeetingNormalPopupDialog::paintEvent(QPaintEvent *event)
{
    // Lets the style sheet paint the dialog's own background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // Ended before the base class runs, because a widget can have only one active painter.
    painter.end();
    QDialog::paintEvent(event);
}
