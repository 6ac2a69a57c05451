#pragma once
// A push button of the client's bars that also reports double clicks.

#include <QPushButton>

class VunPopupButton : public QPushButton
{
    Q_OBJECT

public:
    explicit VunPopupButton(QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
