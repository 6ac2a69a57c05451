/*
 * Wraps a caller's content widget in a frameless modal dialog whose own title bar replaces the
 * system frame. The bar handles dragging, and its signals drive the dialog: close rejects it, so
 * exec() ends with Rejected, and minimise minimises it. Accepting is left to the caller.
 */
#include "widgetkit/vundialog.h"

#include "widgetkit/vuntitlebar.h"

#include <QVBoxLayout>

VunDialog::VunDialog(QWidget *content, const QString &title, bool showMinButton,
                     bool showCloseButton, QWidget *parent)
    : QDialog(parent)
    , m_titleBar(new VunTitleBar(this, 40,
                                 (showMinButton ? VunTitleBar::MinButton : 0)
                                     | (showCloseButton ? VunTitleBar::CloseButton : 0),
                                 QSize(24, 24), title, false))
    , m_content(content)
{
    setObjectName("VunDialog");
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    // The dialog becomes the parent, so the content is destroyed with it; a null content leaves
    // just the bar.
    if (m_content) {
        m_content->setParent(this);
        layout->addWidget(m_content, 1);
    }
    connect(m_titleBar, &VunTitleBar::signalCloseBtnClick, this, &QDialog::reject);
    connect(m_titleBar, &VunTitleBar::signalMinBtnClick, this, &QWidget::showMinimized);
    setTitleStyle(false);
}

QString VunDialog::title() const
{
    return m_titleBar->title();
}

void VunDialog::setTitleStyle(bool dark)
{
    m_darkTitle = dark;
    // The selectors rely on the class name VunTitleBar and the label's object name titleLabel.
    m_titleBar->setStyleSheet(dark ? "VunTitleBar{background-color: #2B2C33;}"
                                     " QLabel#titleLabel{color: #FFFFFF; font-size: 14px;}"
                                   : "VunTitleBar{background-color: #FFFFFF;}"
                                     " QLabel#titleLabel{color: #333333; font-size: 14px;}");
}
