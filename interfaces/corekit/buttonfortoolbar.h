#pragma once
// Base of a button that a component puts on the classroom toolbar. It has a default action
// (its checked state and tool tip are the button's); a click runs onClicked(). The
// component owns the button.

#include <QPoint>
#include <QToolButton>

class ClassroomInterface;
class ClassroomToolbar;

class ButtonForToolbar : public QToolButton
{
    Q_OBJECT

public:
    // `withExtraAction`: the button has a small menu arrow that runs onExtraAction().
    ButtonForToolbar(ClassroomToolbar *toolbar, bool withExtraAction);
    ~ButtonForToolbar() override;

    ClassroomToolbar *toolbar() const { return m_toolbar; }
    ClassroomInterface *classroomInterface() const;

    // A click: shows the click pop-up, when there is one, under the button.
    virtual void onClicked();
    virtual void onExtraAction();
    // Widgets shown while hovering and after a click; null for none (the default).
    virtual QWidget *getHoverPopupWidget();
    virtual QWidget *getClickPopupWidget();
    // Moves a pop-up to its place: centred under the button.
    virtual void adjustPopupWidgetPosition(QWidget *popup);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ClassroomToolbar *m_toolbar;
};
