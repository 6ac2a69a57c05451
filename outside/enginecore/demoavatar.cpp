/*
 * Paints a small figure on a transparent ground.
 */
#include "demoavatar.h"

#include <QPainter>

QImage demoAvatar(const QString &name)
{
    QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The hue lies between 0 and 359 and depends on the name alone.
    painter.setBrush(QColor::fromHsv(int(qHash(name) % 360), 150, 220));
    painter.drawEllipse(picture.rect());
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QRectF(30, 16, 36, 36)); // head
    // Reaches down to 108, so the picture's edge cuts it.
    painter.drawEllipse(QRectF(18, 58, 60, 50)); // shoulders
    return picture;
}
