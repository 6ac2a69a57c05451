/*
 * Passes the parent on to QLineEdit and sets nothing else.
 */
#include "widgetkit/qcustomlineedit.h"

QCustomLineEdit::QCustomLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}
