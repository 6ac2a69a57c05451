/*
 * Draws the download bubble and stands between its owner and the queue inside it. Calls go
 * straight down to the list widget, and the list's signals are passed up unchanged. The widget
 * filters its own events to notice presses in the shadow, and each hide is reported from
 * hideEvent(). While the queue is empty, paintEvent() adds a picture and two lines of text.
 */
#include "imclouddownloadwidget.h"

#include "imclouddownloadlistwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {
constexpr int kShadow = 15;
const QMargins kShadowMargins(kShadow, kShadow, kShadow, kShadow);
} // namespace

ImCloudDownloadWidget::ImCloudDownloadWidget(QWidget *parent)
    : QWidget(parent)
    , listWidget(new ImCloudDownloadListWidget(this))
{
    // The shadow is part of the widget: 340 + 15 + 15 by 400 + 15 + 15 gives 370 x 430.
    setFixedSize(340 + kShadow + kShadow, 400 + kShadow + kShadow);
    setContentsMargins(kShadowMargins);
    // Lets what lies behind the window show through the soft edge of the painted shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint
                   | Qt::NoDropShadowWindowHint);
    connect(listWidget, &ImCloudDownloadListWidget::downloadCountChange, this,
            &ImCloudDownloadWidget::downloadCountChange);
    connect(listWidget, &ImCloudDownloadListWidget::downloadFinishNotice, this,
            &ImCloudDownloadWidget::downloadFinishNotice);
    auto *layout = new QVBoxLayout(this);
    // These add to the widget's own margins, so the list starts 15 + 12 = 27 pixels from the top.
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(listWidget);
    installEventFilter(this);
}

void ImCloudDownloadWidget::addDownloadFile(const QString &url, const QString &path,
                                            const QString &iconBase64Data)
{
    listWidget->addDownloadFile(url, path, iconBase64Data);
}

int ImCloudDownloadWidget::downloadCount() const
{
    return listWidget->downloadCount();
}

bool ImCloudDownloadWidget::isQueuedTarget(const QString &path) const
{
    return listWidget->isQueuedTarget(path);
}

bool ImCloudDownloadWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // What remains is x 15 to 354 and y 15 to 414: a press at (10, 200) hides the bubble, one
        // at (15, 15) does not.
        if (!rect().marginsRemoved(kShadowMargins).contains(press->pos())) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ImCloudDownloadWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Loaded at the first paint and kept for later ones; a QPixmap needs the application object,
    // so it cannot be a file-level constant.
    static const QPixmap bubble(":/imclouddownload/images/ImCloudDownload/bubble-meeting.png");
    // The 15-pixel corners keep their size while the edges and the middle stretch to fill the
    // widget.
    qDrawBorderPixmap(&painter, rect(), kShadowMargins, bubble, bubble.rect(), kShadowMargins,
                      QTileRules(Qt::StretchTile));
    if (listWidget->downloadCount() == 0) {
        // For 370 x 430 the centre is (184, 214), so the picture starts at (100, 114) and the
        // first text line at y 244, right below it.
        const QPoint centre = rect().center();
        const QRect picture(centre.x() - 84, centre.y() - 100, 168, 130);
        QSvgRenderer(QString(":/chat/images/chat/meeting_chat_bg.svg")).render(&painter, picture);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(QColor("#666666"));
        painter.drawText(QRect(picture.x(), picture.y() + 130, picture.width(), 15),
                         Qt::AlignCenter, tr("None downloading files"));
        painter.save();
        painter.setPen(QColor("#999999"));
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(rect().adjusted(20, 295, -20, -15), Qt::AlignCenter,
                         tr("Downloading files will be dispalyed here"));
        painter.restore();
    }
    QWidget::paintEvent(event);
}

void ImCloudDownloadWidget::hideEvent(QHideEvent *event)
{
    // Sent from the event, so a press in the margin and a hide() by the owner are reported alike.
    emit hideBubbleSignal();
    QWidget::hideEvent(event);
}
