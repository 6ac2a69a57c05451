#pragma once
// The check-for-update window. Created hidden by the main window.

#include <QWidget>

class CheckUpdateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CheckUpdateWidget(QWidget *parent = nullptr);
};
