#pragma once
// Picture helpers of the client's widgets. GUI thread (they paint).

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

class ImageOp
{
public:
    // The photo cut to a circle of `size` (logical pixels), drawn for the screen's pixel
    // ratio; a null photo gives a transparent picture.
    static QPixmap magicAvatarSvg(const QPixmap &photo, const QSize &size);
    // Draws the SVG file (a resource path or a file) stretched into `rect`; nothing for a
    // file that is not a valid SVG.
    static void drawSvg(QPainter *painter, const QRectF &rect, const QString &svgFile);
};
