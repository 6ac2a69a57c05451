/*
 * Shows a picture scaled and centred in the widget, with an optional drawing layer, m_painter, on
 * top. Loading and rotating keep m_turned, the picture as currently rotated, and sizing, painting
 * and saving work from that copy. Zoom changes go through setScale(), which stores the scale,
 * realigns the layer, repaints and emits imageSizeChange.
 */
#include "sharedui/imageviewer.h"

#include "boardpainter/vunpainter.h"
#include "journal.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

namespace {
const double kZoomStep = 1.25;
const double kMinScale = 0.1;
const double kMaxScale = 8.0;
} // namespace

ImageViewer::ImageViewer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void ImageViewer::setIsOnline(bool online)
{
    m_online = online;
}

// Creates or destroys the drawing layer. Repeating the current value changes nothing, so existing
// drawings survive, while withdrawing authority deletes them with the layer.
void ImageViewer::setAuthority(bool authority)
{
    Journal::record("ImageViewer.setAuthority", { authority });
    if (authority && !m_painter) {
        m_painter = new VunPainter(this);
        // The edit flag is remembered even without a layer, so setEnableEdit() may be called
        // before setAuthority(). With editing off, mouse events pass through the layer to the
        // viewer.
        m_painter->setInteractive(m_editEnabled);
        m_painter->setAttribute(Qt::WA_TransparentForMouseEvents, !m_editEnabled);
        connect(m_painter, &VunPainter::dataModified, this, &ImageViewer::signalDataModified);
        connect(m_painter, &VunPainter::shotFinished, this, &ImageViewer::signalShotFinished);
        connect(m_painter, &VunPainter::shotCanceled, this, &ImageViewer::signalShotCanceled);
        placePainter();
        m_painter->show();
    } else if (!authority && m_painter) {
        delete m_painter;
        m_painter = nullptr;
    }
}

void ImageViewer::setEnableEdit(bool enable)
{
    m_editEnabled = enable;
    if (m_painter) {
        m_painter->setInteractive(enable);
        m_painter->setAttribute(Qt::WA_TransparentForMouseEvents, !enable);
    }
}

void ImageViewer::setMoleName(const QString &name)
{
    m_moleName = name;
}

void ImageViewer::loadPixmap(const QPixmap &pixmap)
{
    Journal::record("ImageViewer.loadPixmap", { pixmap.width(), pixmap.height() });
    m_pixmap = pixmap;
    // A new picture starts unrotated, and drawings made on the previous one are cleared.
    m_rotation = 0;
    m_turned = m_pixmap;
    if (m_painter) {
        m_painter->clear();
        m_painter->setBoardSize(m_turned.size());
    }
    adjustImageToViewerSize();
}

QPixmap ImageViewer::turned() const
{
    if (m_pixmap.isNull() || m_rotation == 0)
        return m_pixmap;
    // Turning from the original each time avoids the quality loss of smoothing an already turned
    // picture again.
    return m_pixmap.transformed(QTransform().rotate(m_rotation), Qt::SmoothTransformation);
}

void ImageViewer::adjustImageToViewerSize()
{
    // Without a picture or a visible area there is nothing to fit, and the division below could be
    // by zero.
    if (m_turned.isNull() || width() <= 0 || height() <= 0) {
        setScale(1.0);
        return;
    }
    // Fitting only shrinks: a small picture keeps its own size.
    const double fit
        = qMin(double(width()) / m_turned.width(), double(height()) / m_turned.height());
    // In a 500x600 viewer a 1000x800 picture gets min(0.5, 0.75) = 0.5, while a 200x100 one stays
    // at 1.0.
    setScale(qMin(1.0, fit));
}

void ImageViewer::adjustViewerToImageSize()
{
    setScale(1.0);
}

void ImageViewer::zoominImage(const QPoint &)
{
    // The point is ignored and the picture stays centred. From 7.0 a step would give 8.75, which
    // is held to 8.0.
    setScale(qMin(kMaxScale, m_scale * kZoomStep));
}

void ImageViewer::zoomoutImage(const QPoint &)
{
    setScale(qMax(kMinScale, m_scale / kZoomStep));
}

bool ImageViewer::getZoominEnableState() const
{
    // The small tolerance treats a scale that differs from the limit only by rounding as having
    // reached it.
    return !m_turned.isNull() && m_scale < kMaxScale - 1e-9;
}

bool ImageViewer::getZoomoutEnableState() const
{
    return !m_turned.isNull() && m_scale > kMinScale + 1e-9;
}

void ImageViewer::rotateImage()
{
    Journal::record("ImageViewer.rotateImage");
    // The fourth turn returns to 0. The scale is kept, so the turned picture is not fitted again.
    m_rotation = (m_rotation + 90) % 360;
    m_turned = turned();
    if (m_painter)
        m_painter->setBoardSize(m_turned.size());
    placePainter();
    update();
}

void ImageViewer::clearVunPainter()
{
    Journal::record("ImageViewer.clearVunPainter");
    if (m_painter)
        m_painter->clear();
}

// Saves at the picture's own size, whatever the zoom, with the drawings merged in. Returns false
// without a picture or when writing fails.
bool ImageViewer::saveImage(const QString &path)
{
    Journal::record("ImageViewer.saveImage", { path, m_rotation });
    if (m_turned.isNull())
        return false;
    QImage out(m_turned.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_turned);
    if (m_painter) {
        // Clearing the selection keeps selection marks out of the saved picture.
        m_painter->scene()->clearSelection();
        // Source and target are the same rectangle, so one scene unit becomes one picture pixel.
        m_painter->scene()->render(&painter, QRectF(out.rect()), QRectF(out.rect()));
    }
    painter.end();
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    // Formats without transparency get the picture on white, as it is shown.
    if (format.compare("png", Qt::CaseInsensitive) != 0) {
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, out);
        p.end();
        return flat.save(path, format.isEmpty() ? nullptr : format.constData());
    }
    return out.save(path, "png");
}

QRect ImageViewer::pictureRect() const
{
    const QSize shown = m_turned.size() * m_scale;
    // The offset is negative for a picture larger than the widget: 1000 pixels shown in 600 start
    // at -200, cutting both sides equally.
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void ImageViewer::setScale(double scale)
{
    // The scale must be stored first, because placePainter() and pictureRect() read it.
    m_scale = scale;
    placePainter();
    update();
    emit imageSizeChange(m_scale);
}

void ImageViewer::placePainter()
{
    if (!m_painter)
        return;
    // The layer covers exactly the shown picture and takes the same scale, which keeps drawings in
    // line with it.
    m_painter->setGeometry(pictureRect());
    m_painter->setTransform(QTransform::fromScale(m_scale, m_scale));
    m_painter->raise();
}

void ImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A widget with its own paintEvent has to draw its style sheet background itself.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (m_turned.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), m_turned);
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizing moves the centred picture, so the layer must follow; the scale is left as it is.
    placePainter();
}
