#pragma once
// The pink banner the main window shows beside itself while the server link is down.
// A tool window of its own, placed in screen coordinates by the main window.

#include <QWidget>

class QLabel;

class ReconnectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReconnectWidget(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *textLabel;
};
