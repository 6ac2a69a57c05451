#include "alertengine.h"
#include "alertpanel.h"
#include "journal.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

NoticeCenterWidget::NoticeCenterWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("NoticeCenterWidget");
    setWindowTitle(tr("Notice Center"));
    // A window of its own beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(480, 560);
    auto *tabs = new QTabWidget(this);
    auto *requests = new QWidget(tabs);
    auto *requestLayout = new QVBoxLayout(requests);
    for (const QString &request : VunEngine::NoticeEngine::demoFriendRequests()) {
        auto *line = new QLabel(request, requests);
        line->setObjectName(QStringLiteral("friendRequest"));
        line->setWordWrap(true);
        requestLayout->addWidget(line);
    }
    requestLayout->addStretch(1);
    tabs->addTab(requests, tr("Friend requests"));
    tabs->addTab(new QLabel(tr("No group notices."), tabs), tr("Group notices"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int i) { m_index = i; });
    // A button of its own: without a window manager the window has no title bar to close it by.
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("noticeCenterCloseButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void NoticeCenterWidget::showFriendRequestIndex()
{
    Journal::record("NoticeCenterWidget.showFriendRequestIndex");
    // The indexes 0 and 1 follow the order of the addTab() calls in the constructor.
    findChild<QTabWidget *>()->setCurrentIndex(0);
}

void NoticeCenterWidget::showGroupNoticeIndex()
{
    Journal::record("NoticeCenterWidget.showGroupNoticeIndex");
    findChild<QTabWidget *>()->setCurrentIndex(1);
}

void NoticeCenterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    VunEngine::NoticeEngine::instance()->markAllRead();
}
