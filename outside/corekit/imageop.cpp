#include "corekit/imageop.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

QPixmap ImageOp::magicAvatarSvg(const QPixmap &photo, const QSize &size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap round(size * ratio);
    round.setDevicePixelRatio(ratio);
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
    QSvgRenderer *&renderer = renderers[svgFile];
    if (!renderer)
        renderer = new QSvgRenderer(svgFile);
    if (renderer->isValid())
        renderer->render(painter, rect);
}
