#pragma once
// The pop-up box from which the user picks a pen or text style: an optional row of shapes,
// a row of sizes and a row of colours, with a small arrow on one edge (`arrow` points
// towards the button that opens it). Hidden at start; owned by its parent. GUI thread.
//
// Shapes: 0 free hand, 1 line, 2 rectangle, 3 ellipse. Sizes and colours are chosen by
// their index (setSize, setColor); getSelectedSize gives the chosen pen size in pixels,
// getSelectedColor the chosen colour as an RGB value.

#include <QIcon>
#include <QWidget>

class QButtonGroup;

class VunFontBox : public QWidget
{
    Q_OBJECT

public:
    // `boxStyle` 1 is the light box of the homework editor; 0 the dark one of classrooms.
    VunFontBox(Qt::ArrowType arrow, bool withShape, QWidget *parent, int boxStyle = 0);

    static constexpr int kShapeCount = 4;
    static constexpr int kSizeCount = 4;
    static constexpr int kColorCount = 6;

    void setShape(int shape);
    void setSize(int index);
    void setColor(int index);
    int getSelectedShape() const { return m_shape; }
    int getSelectedSize() const;
    int getSelectedColor() const;
    int selectedSizeIndex() const { return m_size; }
    int selectedColorIndex() const { return m_color; }
    // `base` with a mark of the chosen colour in its lower right corner, for the button
    // that opens the box.
    QIcon getIcon(const QIcon &base) const;

signals:
    void shapeChanged(int shape);
    void sizeChanged(int index);
    void colorChanged(int index);
    // The text size was chosen (text boxes only).
    void textFontSizeSettingChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QButtonGroup *addRow(class QVBoxLayout *layout, int count, const char *kind);

    Qt::ArrowType m_arrow;
    bool m_withShape;
    int m_boxStyle;
    int m_shape = 0;
    int m_size = 0;
    int m_color = 0;
    QButtonGroup *m_shapes = nullptr;
    QButtonGroup *m_sizes = nullptr;
    QButtonGroup *m_colors = nullptr;
};
