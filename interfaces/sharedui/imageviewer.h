#pragma once
// The picture viewer of the chat and homework windows: shows one picture centred, zoomed
// and turned in steps of 90 degrees, with the drawing layer (boardpainter VunPainter) over
// it while the user has the authority to draw. GUI thread; owned by its parent.
//
// Scale 1 is the picture's own size. Zooming goes in steps of 1.25 between 0.1 and 8.
// saveImage writes the turned picture at its own size with the drawing on it.

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class VunPainter;

class ImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget *parent = nullptr);

    void setIsOnline(bool online);
    // With authority the viewer carries a drawing layer; without it getPainter() is null.
    void setAuthority(bool authority);
    // Whether the drawing layer takes the mouse.
    void setEnableEdit(bool enable);
    bool isEditEnabled() const { return m_editEnabled; }
    // The name of the module that uses the viewer, for its log lines.
    void setMoleName(const QString &name);

    // Shows `pixmap` fitted into the viewer, unturned, on an empty drawing layer.
    void loadPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void adjustImageToViewerSize();
    void adjustViewerToImageSize();
    // A null point zooms about the centre.
    void zoominImage(const QPoint &at);
    void zoomoutImage(const QPoint &at);
    void rotateImage();
    int getImageRotate() const { return m_rotation; }
    void clearVunPainter();
    double getImageScale() const { return m_scale; }
    bool getZoominEnableState() const;
    bool getZoomoutEnableState() const;
    VunPainter *getPainter() const { return m_painter; }
    bool saveImage(const QString &path);

signals:
    void imageSizeChange(double scale);
    void signalDataModified(int itemCount);
    void signalShotFinished();
    void signalShotCanceled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap turned() const;
    QRect pictureRect() const;
    void setScale(double scale);
    void placePainter();

    QPixmap m_pixmap;
    QPixmap m_turned;
    VunPainter *m_painter = nullptr;
    QString m_moleName;
    double m_scale = 1.0;
    int m_rotation = 0;
    bool m_online = true;
    bool m_editEnabled = false;
};
