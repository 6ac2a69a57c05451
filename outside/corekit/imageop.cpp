/*
 * Paints avatars and overlays into pixmaps: photos clipped to a circle, SVG borders and icons, and
 * black dimming layers. Sizes are logical; new pixmaps are allocated at size times the device
 * pixel ratio and tagged with that ratio, so the painting code works in logical coordinates. SVG
 * drawing goes through drawSvg, whose renderer cache has no lock, so calls must stay on one
 * thread.
 */
#include "corekit/imageop.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

QPixmap ImageOp::magicAvatarSvg(const QPixmap &photo, const QSize &size)
{
    // At ratio 2 a 40x40 avatar gets an 80x80 pixel buffer but is still painted as 40x40.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap round(size * ratio);
    round.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels; the corners outside the circle and the early return for
    // a null photo both rely on this fill.
    round.fill(Qt::transparent);
    if (photo.isNull() || size.isEmpty())
        return round;
    QPainter painter(&round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    QPainterPath circle;
    circle.addEllipse(target);
    painter.setClipPath(circle);
    painter.drawPixmap(target, photo, QRectF(photo.rect()));
    return round;
}

void ImageOp::drawSvg(QPainter *painter, const QRectF &rect, const QString &svgFile)
{
    if (!painter)
        return;
    // Badges repaint often: each file is parsed once.
    static QHash<QString, QSvgRenderer *> renderers;
    // The reference points into the hash: a missing file name inserts a null pointer, which is
    // then filled in place. A file that failed to parse stays cached as invalid and draws nothing.
    QSvgRenderer *&renderer = renderers[svgFile];
    if (!renderer)
        renderer = new QSvgRenderer(svgFile);
    if (renderer->isValid())
        renderer->render(painter, rect);
}

namespace {

QPixmap blankLike(const QSize &size, qreal ratio)
{
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

QSize logicalSize(const QPixmap &picture)
{
    // A 160x160 picture at ratio 2 gives 80x80, the area a painter on it sees.
    return (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
}

// A black layer that only covers the picture's opaque pixels.
void darken(QPainter &painter, const QSize &size, qreal opacity)
{
    if (opacity <= 0.0)
        return;
    // Callers may go on drawing with the same painter, so the mode and opacity have to be put
    // back.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // Values above 1 are capped; at 0.4 a covered colour keeps 60 percent of its brightness.
    painter.setOpacity(qMin(1.0, opacity));
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    painter.restore();
}

} // namespace

QPixmap ImageOp::magicAvatarSvg(const QPixmap &photo, const QString &borderSvg, const QSize &size)
{
    // The border is painted over the finished circle, so a null photo still yields an avatar with
    // its border.
    QPixmap round = magicAvatarSvg(photo, size);
    if (size.isEmpty())
        return round;
    QPainter painter(&round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawSvg(&painter, QRectF(QPointF(0, 0), QSizeF(size)), borderSvg);
    return round;
}

QPixmap ImageOp::maskSvgImage(const QPixmap &picture, const QString &iconSvg, const QSize &iconSize,
                              qreal opacity)
{
    if (picture.isNull())
        return picture;
    QPixmap result = picture.copy();
    result.setDevicePixelRatio(picture.devicePixelRatio());
    const QSize size = logicalSize(result);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Dimmed before the icon is drawn, so the icon keeps its full brightness.
    darken(painter, size, opacity);
    const QPointF corner((size.width() - iconSize.width()) / 2.0,
                         (size.height() - iconSize.height()) / 2.0);
    drawSvg(&painter, QRectF(corner, QSizeF(iconSize)), iconSvg);
    return result;
}

QPixmap ImageOp::maskDefaultImage(const QString &borderSvg, const QSize &size,
                                  const QString &iconSvg, const QSize &iconSize,
                                  const QString &text, qreal opacity, const QColor &background)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap result = blankLike(size, ratio);
    if (size.isEmpty())
        return result;
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::TextAntialiasing);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(whole);
    const qreal textHeight = text.isEmpty() ? 0.0 : painter.fontMetrics().height();
    // Icon and text are centred as one block: with a height of 100, an icon of 40 and text of 16,
    // the icon starts at 22 and the text at 62.
    const QPointF corner((size.width() - iconSize.width()) / 2.0,
                         (size.height() - iconSize.height() - textHeight) / 2.0);
    drawSvg(&painter, QRectF(corner, QSizeF(iconSize)), iconSvg);
    if (!text.isEmpty()) {
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawText(QRectF(0, corner.y() + iconSize.height(), size.width(), textHeight + 4),
                         Qt::AlignCenter, text);
    }
    drawSvg(&painter, whole, borderSvg);
    // Dimmed last, so here, unlike in maskSvgImage, the icon, text and border are darkened too.
    darken(painter, size, opacity);
    return result;
}

QPixmap ImageOp::maskImage(const QPixmap &picture, qreal opacity)
{
    if (picture.isNull())
        return picture;
    QPixmap result = picture.copy();
    result.setDevicePixelRatio(picture.devicePixelRatio());
    QPainter painter(&result);
    darken(painter, logicalSize(result), opacity);
    return result;
}
