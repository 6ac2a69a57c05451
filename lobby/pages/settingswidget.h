#pragma once
// The settings window. Created hidden by the main window; forceClose asks the main window
// to close for good (a restart or an account switch follows).

#include <QWidget>

class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget *parent = nullptr);

signals:
    void forceClose();
};
