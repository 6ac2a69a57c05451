#pragma once
// peoplepanel: the contacts module's page and the contact search.

#include "peoplepanel/searchwidget.h"

#include <QWidget>

class ContactMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ContactMainWidget(QWidget *parent = nullptr);
};
