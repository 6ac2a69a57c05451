#pragma once
// A busy indicator with an optional text: a ring of lines turning over its parent. Hidden
// until start(); stop() hides it again. With `centerOnParent` it keeps itself centred on its
// parent while it spins; with `disableParentWhenSpinning` the parent takes no input while it
// spins. Owned by its parent; GUI thread.

#include <QColor>
#include <QWidget>

class QTimer;

class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WaitingSpinnerWidget(QWidget *parent, bool centerOnParent = true,
                                  bool disableParentWhenSpinning = true);

    void setInnerRadius(int radius);
    void setLineLength(int length);
    void setLineWidth(int width);
    // The rounding of each line's ends (name kept as callers spell it).
    void setBorderRaius(qreal radius);
    void setOpacity(qreal opacity);
    void setColor(const QColor &color);
    void setText(const QString &text);
    QString text() const { return m_text; }

    bool isSpinning() const { return m_spinning; }

    // The milliseconds complete() keeps its text on screen before stopping.
    static constexpr int kCompleteShowMs = 1000;

public slots:
    void start();
    void stop();
    // Shows `text` in place of the turning ring for a moment, then stops.
    void complete(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePosition();
    QSize ringSize() const;

    QTimer *m_turnTimer;
    QTimer *m_completeTimer;
    QString m_text;
    QColor m_color = QColor(0x33, 0x33, 0x33);
    int m_innerRadius = 10;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_lineCount = 12;
    int m_step = 0;
    qreal m_borderRadius = 1.0;
    qreal m_opacity = 1.0;
    bool m_centerOnParent;
    bool m_disableParent;
    bool m_spinning = false;
    bool m_completing = false;
};
