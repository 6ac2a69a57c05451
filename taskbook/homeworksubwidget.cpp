#include "homeworksubwidget.h"

#include "homeworksubwebbridge.h"
#include "sharedui/imsignalobject.h"
#include "widgetkit/framelesshelper.h"
#include "widgetkit/vunwebview.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <qdrawutil.h>

namespace {
constexpr int kFrame = 7;
constexpr int kCloseSize = 24;

// A rectangle with only the two top (or bottom) corners rounded.
QPainterPath halfRounded(const QRectF &rect, qreal radius, bool top)
{
    QPainterPath path;
    // A plain rectangle laid over the rounded one squares off the two corners that should stay
    // sharp. The winding rule keeps their overlap filled; under the default odd-even rule it would
    // become a hole.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    if (top)
        path.addRect(rect.adjusted(0, radius, 0, 0));
    else
        path.addRect(rect.adjusted(0, 0, 0, -radius));
    return path.simplified();
}
} // namespace

HomeworkSubWidget::HomeworkSubWidget(const QString &address, const QSize &size, QWidget *parent)
    : HomeworkBaseWidget(parent)
    , closeButton(new QPushButton(this))
    , header(new QWidget(this))
    , framelessHelper(nullptr)
{
    url = address;
    setObjectName(QStringLiteral("HomeworkSubWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    const QSize windowSize(size.width() + 2 * kFrame, size.height() + 2 * kFrame);
    setMinimumSize(windowSize);
    resize(windowSize);

    closeButton->setGeometry(width() - 38, 14, kCloseSize, kCloseSize);
    QFile sheetFile(QStringLiteral(":/im/qss/homework/HomeworkSubWidget.qss"));
    const QString sheet
        = sheetFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheetFile.readAll()) : QString();
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setStyleSheet(sheet);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &HomeworkSubWidget::signalClose, this, &QWidget::close);

    // Transparent until the page paints, so the window's placeholder shows while it loads.
    webView->setObjectName(QStringLiteral("homeworkPage"));
    webView->setStyleSheet(sheet);
    bridge = new HomeworkSubWebBridge(webView, this);
    webView->registerObject(bridge, QStringLiteral("myHomework"));
    // Only a page that loaded offers its own close; after a failed load the button is the
    // only way out of this modal, frameless window.
    connect(webView, &VunWebView::signalPageLoadFinished, this, [this](bool ok) {
        if (ok)
            closeButton->hide();
    });

    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    closeButton->raise();

    header->setGeometry(4, 4, width() - 40, 40);
    header->raise();
    framelessHelper = new FramelessHelper(header);
    framelessHelper->activateOn(this);
    // The strip above the page (43 pixels from the window's top) drags the window.
    framelessHelper->setTopTitle(true, 43);
    framelessHelper->setResizableArea(QMargins(4, 4, 4, 4));
    framelessHelper->setWidgetMovable(true);
    framelessHelper->setWidgetResizable(true);
    framelessHelper->setRubberBandOnMove(false);
    framelessHelper->setRubberBandOnResize(false);

    loadUrl(url);
}

HomeworkSubWidget::~HomeworkSubWidget() = default;

void HomeworkSubWidget::loadUrl(const QString &address)
{
    url = address;
    qInfo() << "===homework sub widget print:" << url;
    webView->loadHtml(url);
}

void HomeworkSubWidget::closeWidget()
{
    // With this as the context object the timer is dropped if the window is destroyed within the
    // delay, for instance through the close button.
    QTimer::singleShot(200, this, [this] { emit signalClose(); });
}

void HomeworkSubWidget::reloadMainWidget()
{
    // The notice goes through the shared signal hub, where HomeworkWidget listens, so this window
    // needs no pointer to a list page.
    emit ImSignalObject::instance()->refreshHomework();
}

void HomeworkSubWidget::resizeEvent(QResizeEvent *event)
{
    HomeworkBaseWidget::resizeEvent(event);
    closeButton->setGeometry(width() - 38, 14, kCloseSize, kCloseSize);
    header->setGeometry(4, 4, width() - 40, 40);
    // The header ends at width() - 36 and the button starts at width() - 38, so they overlap by
    // two pixels. The button is raised last to receive clicks there.
    header->raise();
    closeButton->raise();
}

void HomeworkSubWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);

    painter.fillPath(halfRounded(QRectF(r.left(), r.top(), r.width(), 42), 3, true),
                     QColor("#434555"));
    // The body starts 39 pixels below r's top and covers the last 3 of the strip's 42. The visible
    // strip thus ends at 4 + 39 = 43, the height given to the drag helper.
    painter.fillPath(halfRounded(r.adjusted(0, 39, 0, 0), 3, false), QColor("#FFFFFF"));

    // The offsets 84 and 29 are half of 168 and 58, which centres the picture. The text below
    // starts at 78, leaving 20 pixels under it.
    const QRectF placeholder(r.center().x() - 84, r.center().y() - 29, 168, 58);
    QSvgRenderer(QStringLiteral(":/common/images/common/seagull.svg"))
        .render(&painter, placeholder);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor("#666666"));
    painter.drawText(QRectF(placeholder.left(), placeholder.top() + 78, placeholder.width(), 15),
                     Qt::AlignCenter, tr("Loading"));

    // The shadow picture as a border image: corners kept, edges and centre stretched.
    qDrawBorderPixmap(&painter, rect(), QMargins(4, 4, 4, 4),
                      QPixmap(QStringLiteral(":/images/background.png")));
}
