#pragma once
// A round photo that acts as a button: click() on a left press while enabled, and the hover
// pixmap drawn in place of the label's own pixmap while the mouse is over it. Both pictures
// are stretched over the whole button.

#include <QLabel>
#include <QPixmap>

class AvatarButton : public QLabel
{
    Q_OBJECT

public:
    explicit AvatarButton(QWidget *parent = nullptr);

    void setHoverPixmap(const QPixmap &pixmap);
    QPixmap hoverPixmap() const { return m_hoverPixmap; }
    bool isHovering() const { return m_hovering; }

signals:
    void click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovering = false;
    QPixmap m_hoverPixmap;
};
