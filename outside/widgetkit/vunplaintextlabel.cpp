#include "widgetkit/vunplaintextlabel.h"

VunPlainTextLabel::VunPlainTextLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Tips carry quotes and angle brackets that must be shown, not read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}
