#pragma once
// The notice-centre button's badge: the number of unread notices, or a red dot when only
// group notices are unread.

#include "numberlabel.h"

class NoticeNumberLabel : public NumberLabel
{
    Q_OBJECT

public:
    explicit NoticeNumberLabel(QWidget *parent = nullptr);

public slots:
    void numberChanged();
    void redDotChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool redDot = false;
};
