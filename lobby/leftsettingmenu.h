#pragma once
// The white pop-up menu of the settings button (type 0, drawn with a pointer at its lower
// left) and of the tray icon (type 1): a painted list of entries with icons and red dots.
//
// Make one with new, without parent, for each opening: exec() shows it in a pop-up window
// of its own and returns when the menu hides (an entry was chosen, or a click outside
// closed it); the pop-up window then deletes itself, the menu and its entries. An entry is
// chosen by releasing the mouse on it; the hovered entry is the checked one.

#include <QAction>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <type_traits>

class QAction;
class QEventLoop;

class LeftSettingMenu : public QWidget
{
    Q_OBJECT

public:
    static const QMargins entryMargins;
    static const QMargins contentMargins;
    static const int iconWidth = 14;
    static const int entryHeight = 32;
    static const int separatorHeight = 1;

    explicit LeftSettingMenu(int menuType);

    // An entry whose triggered(bool) reaches `member` of `receiver` (a SLOT() signature);
    // `redDot` marks it with a red dot.
    QAction *addAction(const QString &text, const QIcon &icon, QObject *receiver,
                       const char *member, bool redDot);
    // The same with a member function of `receiver`, a connection the compiler checks.
    template<typename Receiver, typename Slot,
             std::enable_if_t<std::is_member_function_pointer<Slot>::value, int> = 0>
    QAction *addAction(const QString &text, const QIcon &icon, Receiver *receiver, Slot slot,
                       bool redDot)
    {
        QAction *action = addAction(text, icon, nullptr, nullptr, redDot);
        connect(action, &QAction::triggered, receiver, slot);
        return action;
    }
    QAction *addSeparator();
    // Shows the menu with its pop-up window's upper left corner at `pos` (global) and runs
    // an event loop until the menu hides.
    void exec(const QPoint &pos);

    QSize sizeHint() const override;
    // The entry painted at `pos` (the menu's coordinates); null over a separator, the
    // margins or the pointer.
    QAction *actionAt(const QPoint &pos) const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QEventLoop *loop = nullptr;
    QPointer<QWidget> container;
    QList<QAction *> actions;
    int menuType;
};
