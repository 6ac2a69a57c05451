#pragma once
// Picture helpers of the client's widgets. GUI thread (they paint).

#include <QColor>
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
    // The same circle with the SVG `borderSvg` drawn over it as its frame.
    static QPixmap magicAvatarSvg(const QPixmap &photo, const QString &borderSvg,
                                  const QSize &size);
    // `picture` darkened by a black layer of `opacity`, with the SVG `iconSvg` of `iconSize`
    // in its centre (the hover look of a clickable photo).
    static QPixmap maskSvgImage(const QPixmap &picture, const QString &iconSvg,
                                const QSize &iconSize, qreal opacity);
    // A placeholder of `size`: a circle of `background` framed by `borderSvg`, the SVG
    // `iconSvg` of `iconSize` a little above the centre and `text` under it; the whole
    // darkened by a black layer of `opacity`.
    static QPixmap maskDefaultImage(const QString &borderSvg, const QSize &size,
                                    const QString &iconSvg, const QSize &iconSize,
                                    const QString &text, qreal opacity, const QColor &background);
    // `picture` darkened by a black layer of `opacity` where it is not transparent.
    static QPixmap maskImage(const QPixmap &picture, qreal opacity);
    // Draws the SVG file (a resource path or a file) stretched into `rect`; nothing for a
    // file that is not a valid SVG.
    static void drawSvg(QPainter *painter, const QRectF &rect, const QString &svgFile);
};
