#pragma once
// A tile of the meeting home page: an icon (its picture given as a resource path, shown
// through the style sheet) and a text, on a white rounded card framed by the tile picture.

#include <QAbstractButton>

class QLabel;

class CustomMeetingButton : public QAbstractButton
{
    Q_OBJECT

public:
    CustomMeetingButton(QString iconPath, QString text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *iconLabel;
    QLabel *textLabel;
};
