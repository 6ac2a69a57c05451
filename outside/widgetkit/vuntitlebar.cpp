#include "widgetkit/vuntitlebar.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

VunTitleBar::VunTitleBar(QWidget *parent, int height, int buttons, QSize buttonSize,
                         const QString &title, bool showIcon)
    : QWidget(parent)
    , m_titleLabel(new QLabel(title, this))
{
    setObjectName("VunTitleBar");
    setFixedHeight(height);
    setAttribute(Qt::WA_StyledBackground);
    m_titleLabel->setObjectName("titleLabel");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 12, 0);
    layout->setSpacing(8);
    if (showIcon && parent) {
        auto *icon = new QLabel(this);
        icon->setPixmap(parent->windowIcon().pixmap(buttonSize));
        layout->addWidget(icon);
    }
    layout->addWidget(m_titleLabel, 1);

    // The glyphs are the bar's own pictures, on the buttons themselves so that a window's
    // sheet for the bar does not replace them.
    static const QString buttonSheet = [] {
        QFile file(QStringLiteral(":/widgetkit/titlebar/titlebarbutton.qss"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    auto makeButton = [&](const char *name, const QString &tip) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setFixedSize(buttonSize);
        button->setStyleSheet(buttonSheet);
        button->setToolTip(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    if (buttons & MinButton) {
        m_minButton = makeButton("minButton", tr("min"));
        connect(m_minButton, &QPushButton::clicked, this, &VunTitleBar::signalMinBtnClick);
    }
    if (buttons & CloseButton) {
        m_closeButton = makeButton("closeButton", tr("close"));
        connect(m_closeButton, &QPushButton::clicked, this, &VunTitleBar::signalCloseBtnClick);
    }
}

void VunTitleBar::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QString VunTitleBar::title() const
{
    return m_titleLabel->text();
}

void VunTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPos() - window()->frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void VunTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is tested as well as the flag, and a maximised window is not dragged.
    if (m_dragging && (event->buttons() & Qt::LeftButton) && !window()->isMaximized())
        window()->move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void VunTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
