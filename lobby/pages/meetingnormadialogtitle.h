#pragma once
// The title row of the client's light pop-up dialogs: a title, a minimise and a close
// button, 44 pixels high with a thin line under it. The dialog connects the buttons.

#include <QWidget>

class QLabel;
class QPushButton;

class MeetingNormaDialogTitle : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingNormaDialogTitle(QWidget *parent = nullptr);

    QLabel *titleLabel = nullptr;
    QPushButton *minButton = nullptr;
    QPushButton *closeButton = nullptr;
};
