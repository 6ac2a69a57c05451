#pragma once
// The meeting home page (page 0 of the main window).

#include <QWidget>

class MeetingMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingMainWidget(QWidget *parent = nullptr);
};
