#pragma once
// The client's line edit: a QLineEdit that style sheets address by its own class name.

#include <QLineEdit>

class QCustomLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QCustomLineEdit(QWidget *parent = nullptr);
};
