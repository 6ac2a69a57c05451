#pragma once
// profilepanel: the cluster information drawer at the main window's right edge.
// GUI thread.

#include <QRect>
#include <QWidget>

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
