#include "webcenterwidget.h"

#include "enginecore.h"
#include "widgetkit.h"
#include "widgetkit/vunwebbridge.h"
#include "widgetkit/vunwebview.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {
const QMargins kShadow(4, 4, 4, 4);
const QSize kFullSize(800 + kShadow.left() + kShadow.right(),
                      800 + kShadow.top() + kShadow.bottom());
} // namespace

WebCenterWidget::WebCenterWidget(QWidget *parent, const QString &title, const QString &bridgeName,
                                 const QString &pagePath, Qt::WidgetAttribute closeAttribute)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(closeAttribute);
    setWindowTitle(title);
    setFixedSize(kFullSize);

    m_titleBar = new VunTitleBar(this, 44, 3, QSize(24, 24), title, false);
    connect(m_titleBar, &VunTitleBar::signalCloseBtnClick, this, &QWidget::close);
    m_webView = new VunWebView(this);
    m_bridge = new VunWebBridge(m_webView, this);
    m_webView->registerObject(m_bridge, bridgeName);
    m_webView->webPage()->setOpenLinkPolicy(VunWebPage::ForeignOutside);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kShadow);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_webView);

    m_webView->loadHtml(pagePath.arg(VunEngine::CoreEngine::instance()->getServerUrl()));
}

void WebCenterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Before the window is mapped: a window taller or wider than the screen's free area
    // would hide its title bar or its close button out of reach.
    const QScreen *display = screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    setFixedSize(kFullSize.boundedTo(area.size()));
    const int x = qBound(area.left(), pos().x(), area.right() + 1 - width());
    const int y = qBound(area.top(), pos().y(), area.bottom() + 1 - height());
    if (QPoint(x, y) != pos())
        move(x, y);
}

void WebCenterWidget::paintEvent(QPaintEvent *)
{
    static const QPixmap background(":/images/background.png");
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qDrawBorderPixmap(&painter, rect(), kShadow, background, background.rect(), kShadow,
                      QTileRules(Qt::StretchTile));
}
