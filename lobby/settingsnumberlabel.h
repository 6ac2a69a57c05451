#pragma once
// The settings button's badge: a red dot while a new version is known or the settings
// window has new features the user has not looked at. It shows no number.

#include "numberlabel.h"

class SettingsNumberLabel : public NumberLabel
{
    Q_OBJECT

public:
    explicit SettingsNumberLabel(QWidget *parent = nullptr);

public slots:
    void redDotChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
};
