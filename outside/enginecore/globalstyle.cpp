/*
 * Applies style sheets from the program's resources, fonts and focus settings to single widgets; a
 * null widget is ignored.
 */
#include "enginecore/globalstyle.h"

#include "journal.h"

#include <QFile>
#include <QWidget>

GlobalStyle *GlobalStyle::getInstance()
{
    static GlobalStyle style;
    return &style;
}

void GlobalStyle::applyCurrentStyle(QWidget *widget, const QString &styleName, bool append)
{
    Journal::record(QStringLiteral("GlobalStyle.applyCurrentStyle"), { styleName, append });
    if (!widget)
        return;
    QFile file(QStringLiteral(":/globalstyle/%1.qss").arg(styleName));
    // An unknown style name leaves the widget's present sheet untouched.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString sheet = QString::fromUtf8(file.readAll());
    // Appended rules come last, so they win over earlier ones of equal specificity.
    widget->setStyleSheet(append ? widget->styleSheet() + QLatin1Char('\n') + sheet : sheet);
}

void GlobalStyle::applyCurrentFontSize(QWidget *widget, int pixels, QFont::Weight weight)
{
    // Qt accepts only pixel sizes above zero.
    if (!widget || pixels <= 0)
        return;
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    widget->setFont(font);
}

void GlobalStyle::disableOsFocusEffect(QWidget *widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}
