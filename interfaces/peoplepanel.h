#pragma once
// peoplepanel: the contacts module's page.

#include <QWidget>

class ContactMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ContactMainWidget(QWidget *parent = nullptr);
};
