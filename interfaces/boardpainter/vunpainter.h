#pragma once
// The drawing layer: a transparent board over a picture on which the user draws strokes,
// writes texts and places images with the tool last requested. The owner sizes it over the
// picture and gives it the picture's size (setBoardSize); items are kept in picture
// coordinates. GUI thread; owned by its parent.
//
// Screen capture: cutPictureRequested() starts a capture, which ends in shotFinished (the
// captured picture placed as an image item) or shotCanceled. This build captures the screen
// the window is on at once; tests choose the outcome with setCaptureMode and end a held
// capture with finishCapture or cancelCapture.

#include "boardpainter/vungraphicsview.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>

class QGraphicsPathItem;

class VunPainter : public VunGraphicsView
{
    Q_OBJECT

public:
    enum ShapeType { Freehand = 0, Line = 1, Rectangle = 2, Ellipse = 3 };
    Q_ENUM(ShapeType)
    enum class Tool { None, Arrow, Chalk, Text };
    enum class CaptureMode { Screen, Hold };

    explicit VunPainter(QWidget *parent = nullptr);

    void setBoardSize(const QSize &size);
    Tool tool() const { return m_tool; }
    ShapeType shape() const { return m_shape; }
    int chalkSize() const { return m_chalkSize; }
    QColor chalkColor() const { return m_chalkColor; }
    int textSize() const { return m_textSize; }
    QColor textColor() const { return m_textColor; }
    bool isCapturing() const { return m_capturing; }

    static void setCaptureMode(CaptureMode mode);
    void finishCapture(const QPixmap &picture);
    void cancelCapture();

    // The tools: none (the board lets the mouse through to the picture), select and move,
    // chalk (strokes and shapes), text.
    void mouseResetRequested();
    void mouseArrowRequested();
    void setChalkParam(int size, const QColor &color);
    void chalkDrawRequested(ShapeType shape);
    void setTextParam(int size, const QColor &color);
    void textRequested();
    // Places the image in the middle of the board, selected; `exclusive` first removes the
    // other images.
    void imageRequested(QPixmap *image, bool exclusive);
    // Removes the selected items.
    void deleteRequested();
    void cutPictureRequested();

signals:
    void shotFinished();
    void shotCanceled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Tool m_tool = Tool::None;
    ShapeType m_shape = Freehand;
    int m_chalkSize = 2;
    QColor m_chalkColor = Qt::red;
    int m_textSize = 14;
    QColor m_textColor = Qt::red;
    bool m_capturing = false;
    QGraphicsPathItem *m_stroke = nullptr;
    QPointF m_strokeStart;
    QPainterPath m_strokePath;
};
