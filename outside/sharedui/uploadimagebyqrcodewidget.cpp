/*
 * Paints a code-like pattern with a caption and passes on pictures: deliverImage() takes one in
 * and acceptUploadImage sends it out unchanged. The signal hub can close the widget.
 */
#include "sharedui/uploadimagebyqrcodewidget.h"

#include "journal.h"
#include "sharedui/imsignalobject.h"

#include <QPainter>

UploadImageByQRCodeWidget::UploadImageByQRCodeWidget(QWidget *parent, bool inClassroom)
    : QWidget(parent)
{
    Journal::record("UploadImageByQRCodeWidget.create", { inClassroom });
    setObjectName("UploadImageByQRCodeWidget");
    setFixedSize(200, 230);
    // Only the hub's signals emitted after this widget exists close it.
    connect(ImSignalObject::instance(), &ImSignalObject::signalCloseOtherQrCodeWidget, this,
            &QWidget::close);
}

void UploadImageByQRCodeWidget::deliverImage(const QPixmap &image)
{
    Journal::record("UploadImageByQRCodeWidget.deliverImage", { image.width(), image.height() });
    emit acceptUploadImage(image);
}

void UploadImageByQRCodeWidget::paintEvent(QPaintEvent *)
{
    // A placeholder code: the offline build has no upload service to point to.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The 160 pixel square holds 20 by 20 cells. A cell's colour depends only on its position, so
    // repaints look the same: cell (0,0) gives 0 and is black, cell (1,0) gives 7, remainder 1,
    // and stays white.
    const int cell = 8;
    const QRect code(20, 20, 160, 160);
    for (int y = 0; y < code.height() / cell; ++y)
        for (int x = 0; x < code.width() / cell; ++x)
            if (((x * 7 + y * 13) ^ (x * y)) % 3 == 0)
                painter.fillRect(code.x() + x * cell, code.y() + y * cell, cell, cell, Qt::black);
    painter.drawText(QRect(0, 185, width(), 40), Qt::AlignCenter, tr("Scan to upload a picture"));
}
