#include "homeworksubwidget.h"

#include "widgetkit.h"

#include <QDebug>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kFrame = 7;
constexpr int kCloseSize = 24;
} // namespace

HomeworkSubWidget::HomeworkSubWidget(const QString &url, const QSize &size, QWidget *parent)
    : QWidget(parent)
    , webView(new VunWebView(this))
    , closeButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("HomeworkSubWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    const QSize windowSize(size.width() + 2 * kFrame, size.height() + 2 * kFrame);
    setMinimumSize(windowSize);
    resize(windowSize);

    closeButton->setGeometry(width() - 38, 14, kCloseSize, kCloseSize);
    closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{image:url(:/im/images/MainWindow/close_normal_white.svg);background: "
        "transparent; border: none;}QPushButton:hover{image:url(:/im/images/MainWindow/"
        "close_hover.svg)}QPushButton:pressed{image:url(:/im/images/MainWindow/"
        "close_pressed.svg)}"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &HomeworkSubWidget::signalClose, this, &QWidget::close);

    // Transparent until the page paints, so the window's own frame shows while it loads.
    webView->setStyleSheet(QStringLiteral("background-color:transparent;"));
    connect(webView, &VunWebView::signalPageLoadFinished, closeButton, &QWidget::hide);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    layout->addWidget(webView);
    closeButton->raise();

    loadUrl(url);
}

HomeworkSubWidget::~HomeworkSubWidget() = default;

void HomeworkSubWidget::loadUrl(const QString &address)
{
    url = address;
    qInfo() << "===homework sub widget print:" << url;
    webView->loadHtml(url);
}

void HomeworkSubWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    closeButton->setGeometry(width() - 38, 14, kCloseSize, kCloseSize);
    closeButton->raise();
}
