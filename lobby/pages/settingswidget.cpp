#include "settingswidget.h"

SettingsWidget::SettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("SettingsWidget");
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
}
