#pragma once
// The service's named widget styles. GUI thread only.

#include <QFont>
#include <QString>

class QWidget;

class GlobalStyle
{
public:
    static GlobalStyle *getInstance();

    // Applies the style sheet ":/globalstyle/<styleName>.qss" to `widget`; `append` adds it
    // to the widget's own sheet instead of replacing it. An unknown name changes nothing.
    void applyCurrentStyle(QWidget *widget, const QString &styleName, bool append);
    void applyCurrentFontSize(QWidget *widget, int pixels, QFont::Weight weight);
    // No focus rectangle drawn by the platform around the widget.
    void disableOsFocusEffect(QWidget *widget);

private:
    GlobalStyle() = default;
};
