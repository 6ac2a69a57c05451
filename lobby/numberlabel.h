#pragma once
// The unread badge: a red disc with a number laid over a button. Nothing is shown below 1;
// 1 to 9 show a small disc, larger numbers a large one, and 100 and more show "99+". The
// label is transparent for the mouse, so the button under it keeps its clicks.

#include <QLabel>
#include <QRect>
#include <QString>

class NumberLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NumberLabel(QWidget *parent = nullptr);

    // Stores the number and repaints.
    void setNumber(int value);
    int currentNumber() const { return number; }

    // What the badge shows for a number: its text and the rectangle its disc fills (both
    // empty below 1).
    static QString badgeText(int value);
    static QRect badgeRect(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The red dot of "something new" at the badge's upper left.
    void paintRedDot();

    int number = 0;
};
