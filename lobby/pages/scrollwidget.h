#pragma once
// The content widget of the settings window's scrolling page.

#include <QWidget>

class ScrollWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollWidget(QWidget *parent = nullptr);
};
