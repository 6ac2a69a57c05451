#pragma once
// profilepanel: the cluster information drawer at the main window's right edge, and the
// small card of a user. GUI thread.

#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

// A panel that slides open to a rectangle and slides shut again.
class ClusterInfoDrawerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ClusterInfoDrawerWidget(QWidget *parent = nullptr);

    // Opens to `rect`, given in global coordinates; direction 0 slides in from the right.
    void drawer(const QRect &rect, int direction);
    // Closes; `immediately` skips the animation.
    void indrawn(bool immediately);
    bool isAnimating() const;

private:
    QPropertyAnimation *m_animation;
};

class MeetingClusterInfoDrawerWidget
{
public:
    // The drawer of the meeting module, a child of `parent`, hidden.
    static ClusterInfoDrawerWidget *createDrawerWidget(QWidget *parent);
};

// The small card of a user: photo and name, beside a point of the screen. A pop-up: a click
// outside it closes it, and it deletes itself when it closes.
class PersonInfoWidget : public QWidget
{
    Q_OBJECT

public:
    // Opens the card of `uid` beside `position` (global): position mode 0 puts its upper
    // left corner just right of the point; the card stays on the point's screen. Other
    // modes place it the same way here.
    static PersonInfoWidget *showFloatWidget(quint64 uid, const QPoint &position, int mode);

    quint64 uid() const { return m_uid; }
    QString nameText() const;

private:
    explicit PersonInfoWidget(quint64 uid);

    quint64 m_uid;
    QLabel *m_photo;
    QLabel *m_name;
};
