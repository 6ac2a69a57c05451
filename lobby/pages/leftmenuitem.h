#pragma once
// One row of the settings window's left menu: its text, whether it is the selected row, and
// whether it carries the new-feature dot.

#include <QString>

struct LeftMenuItem
{
    QString text;
    bool selected = false;
    bool dot = false;
};
