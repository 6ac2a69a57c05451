#include "boardpainter/vunpainter.h"

#include "journal.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// Shared by all painters, so setCaptureMode() affects each of them.
VunPainter::CaptureMode g_captureMode = VunPainter::CaptureMode::Screen;
} // namespace

VunPainter::VunPainter(QWidget *parent)
    : VunGraphicsView(parent)
{
    setStyleSheet("background: transparent; border: none;");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::NoAnchor);
}

void VunPainter::setBoardSize(const QSize &size)
{
    // With an explicit scene rectangle, items drawn or moved beyond the edge do not enlarge the
    // scene.
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
}

void VunPainter::setCaptureMode(CaptureMode mode)
{
    g_captureMode = mode;
}

void VunPainter::mouseResetRequested()
{
    Journal::record("VunPainter.mouseResetRequested");
    // With no tool, left presses reach neither the scene nor the base view.
    m_tool = Tool::None;
    setDragMode(QGraphicsView::NoDrag);
}

void VunPainter::mouseArrowRequested()
{
    Journal::record("VunPainter.mouseArrowRequested");
    m_tool = Tool::Arrow;
}

void VunPainter::setChalkParam(int size, const QColor &color)
{
    Journal::record("VunPainter.setChalkParam", { size, color.name() });
    // Used when the next stroke begins; strokes already drawn keep their pen.
    m_chalkSize = size;
    m_chalkColor = color;
}

void VunPainter::chalkDrawRequested(ShapeType shape)
{
    Journal::record("VunPainter.chalkDrawRequested", { int(shape) });
    m_tool = Tool::Chalk;
    m_shape = shape;
}

void VunPainter::setTextParam(int size, const QColor &color)
{
    Journal::record("VunPainter.setTextParam", { size, color.name() });
    m_textSize = size;
    m_textColor = color;
}

void VunPainter::textRequested()
{
    Journal::record("VunPainter.textRequested");
    m_tool = Tool::Text;
}

// The scene item holds its own copy of the pixmap, so the caller keeps ownership of the pointer. A
// null or empty image changes nothing, not even with exclusive set.
void VunPainter::imageRequested(QPixmap *image, bool exclusive)
{
    Journal::record("VunPainter.imageRequested",
                    { image ? image->width() : -1, image ? image->height() : -1, exclusive });
    if (!image || image->isNull())
        return;
    // Exclusive replaces the pictures on the board but leaves strokes and texts alone.
    if (exclusive) {
        for (QGraphicsItem *item : scene()->items())
            if (item->type() == QGraphicsPixmapItem::Type)
                delete item;
    }
    auto *item = scene()->addPixmap(*image);
    item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
    const QPointF centre = scene()->sceneRect().center();
    // An item is placed by its top left corner: a 200x100 picture on an 800x600 board goes to
    // (400,300) minus (100,50), which is (300,250).
    item->setPos(centre - QPointF(image->width() / 2.0, image->height() / 2.0));
    // Leaves the new picture as the only selected item, so a following deleteRequested() removes
    // just this one.
    scene()->clearSelection();
    item->setSelected(true);
    emit dataModified(getItemCount());
}

void VunPainter::deleteRequested()
{
    Journal::record("VunPainter.deleteRequested");
    const QList<QGraphicsItem *> selected = scene()->selectedItems();
    if (selected.isEmpty())
        return;
    for (QGraphicsItem *item : selected)
        delete item;
    emit dataModified(getItemCount());
}

void VunPainter::cutPictureRequested()
{
    Journal::record("VunPainter.cutPictureRequested");
    // Marks a capture as pending. finishCapture() and cancelCapture() act only while this is set,
    // so each capture ends once, with either shotFinished or shotCanceled.
    m_capturing = true;
    // In Hold mode nothing is grabbed, and the capture stays pending until one of those two is
    // called from elsewhere.
    if (g_captureMode == CaptureMode::Hold)
        return;
    // The capture runs after the caller's own handling, as the capture overlay would.
    QTimer::singleShot(0, this, [this] {
        // A window has no handle before its native window exists; the primary screen serves then.
        QScreen *screen = window()->windowHandle() ? window()->windowHandle()->screen()
                                                   : QGuiApplication::primaryScreen();
        QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull())
            cancelCapture();
        else
            finishCapture(
                picture.scaled(picture.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

void VunPainter::finishCapture(const QPixmap &picture)
{
    if (!m_capturing)
        return;
    m_capturing = false;
    // imageRequested() takes a non-const pointer, and a local copy is enough because the scene
    // keeps its own.
    QPixmap copy = picture;
    imageRequested(&copy, false);
    emit shotFinished();
}

void VunPainter::cancelCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    emit shotCanceled();
}

void VunPainter::mousePressEvent(QMouseEvent *event)
{
    if (!isInteractive() || event->button() != Qt::LeftButton) {
        VunGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->pos());
    if (m_tool == Tool::Chalk) {
        m_strokeStart = at;
        // The item drops a path that is only a start point (an empty path to it), and a
        // freehand line grown from the item's path would then begin at the board's origin:
        // the stroke's own path keeps the press point.
        m_strokePath = QPainterPath(at);
        m_stroke = scene()->addPath(
            m_strokePath,
            QPen(m_chalkColor, m_chalkSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_stroke->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        return;
    }
    if (m_tool == Tool::Text) {
        auto *text = scene()->addText(QString());
        QFont font = text->font();
        font.setPixelSize(qMax(8, m_textSize * 4));
        text->setFont(font);
        text->setDefaultTextColor(m_textColor);
        text->setPos(at);
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        text->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        text->setFocus();
        emit dataModified(getItemCount());
        return;
    }
    if (m_tool == Tool::Arrow)
        VunGraphicsView::mousePressEvent(event);
}

void VunPainter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_stroke) {
        if (m_tool == Tool::Arrow)
            VunGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF at = mapToScene(event->pos());
    QPainterPath path(m_strokeStart);
    switch (m_shape) {
    case Freehand:
        m_strokePath.lineTo(at);
        path = m_strokePath;
        break;
    case Line:
        path.lineTo(at);
        break;
    case Rectangle:
        path = QPainterPath();
        path.addRect(QRectF(m_strokeStart, at).normalized());
        break;
    case Ellipse:
        path = QPainterPath();
        path.addEllipse(QRectF(m_strokeStart, at).normalized());
        break;
    }
    m_stroke->setPath(path);
}

void VunPainter::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_stroke) {
        // Only the pointer is dropped; the item stays in the scene. The change is reported here,
        // once per stroke, and not during the moves.
        m_stroke = nullptr;
        emit dataModified(getItemCount());
        return;
    }
    if (m_tool == Tool::Arrow)
        VunGraphicsView::mouseReleaseEvent(event);
}
