#pragma once
// The about window. Created hidden by the main window.

#include <QWidget>

class AboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AboutWidget(QWidget *parent = nullptr);
};
