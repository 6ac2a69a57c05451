#pragma once
// Title bar of the client's frameless windows: the title at the left, window buttons at the
// right. Dragging the bar moves its window. The bar only reports button clicks; the window
// decides what they do.

#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;

class VunTitleBar : public QWidget
{
    Q_OBJECT

public:
    // Buttons shown, a combination of these bits.
    enum Button { CloseButton = 1, MinButton = 2 };

    // `height`: the bar's fixed height; `buttons`: the Button bits; `buttonSize`: each
    // button's size; `showIcon`: the window icon before the title.
    VunTitleBar(QWidget *parent, int height, int buttons, QSize buttonSize, const QString &title,
                bool showIcon);

    void setTitle(const QString &title);
    QString title() const;
    QPushButton *closeButton() const { return m_closeButton; }

signals:
    void signalCloseBtnClick();
    void signalMinBtnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_titleLabel;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_minButton = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
