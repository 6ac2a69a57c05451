#pragma once
// A small pop-up with a QR code through which a phone uploads one picture; the picture
// arrives as acceptUploadImage. It closes itself when the hub's
// signalCloseOtherQrCodeWidget is emitted after it was shown. GUI thread; owned by its
// parent. deliverImage stands for the phone's upload (tests, offline demo).

#include <QPixmap>
#include <QWidget>

class UploadImageByQRCodeWidget : public QWidget
{
    Q_OBJECT

public:
    UploadImageByQRCodeWidget(QWidget *parent, bool inClassroom);

    void deliverImage(const QPixmap &image);

signals:
    void acceptUploadImage(const QPixmap &image);

protected:
    void paintEvent(QPaintEvent *event) override;
};
