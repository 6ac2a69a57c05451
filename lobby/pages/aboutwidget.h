#pragma once
// The about window: the client's version, links to the web site and the user agreement,
// and the rights notices. Created hidden by the main window; closing it only hides it.

#include <QWidget>

class Movable;

class AboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AboutWidget(QWidget *parent = nullptr);
    ~AboutWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildLowerPart();

    Movable *m_movable = nullptr;
    QWidget *m_upWidget = nullptr;
    QWidget *m_downWidget = nullptr;
};
