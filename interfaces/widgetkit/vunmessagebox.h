#pragma once
// The client's frameless message box: a title, an optional icon, a text and a row of
// standard buttons. exec() returns the StandardButton the user chose; a box closed without
// a button (window close, Escape, closed by its owner) returns NoButton.
//
// Subclasses choose a look with initTheme() and complete it in customizeUi().
//
// Tests answer boxes through setAnswerer(): while one is set, every box asks it right after
// it has appeared (modal, inside exec()) and does what it returns.

#include <QDialog>
#include <QFlags>
#include <QMap>
#include <QMessageBox>
#include <functional>

class QLabel;
class QPushButton;
class QHBoxLayout;

class VunMessageBox : public QDialog
{
    Q_OBJECT

public:
    // The values of QMessageBox::StandardButton.
    enum StandardButton {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        Yes = 0x00004000,
        No = 0x00010000,
        Cancel = 0x00400000,
    };
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)
    Q_FLAG(StandardButtons)

    enum Theme { ThemeDark = 0, ThemeLight = 1 };

    // What an answerer returns: a button to click, NoButton to close the box without one,
    // or LeaveOpen to leave the box running (the test closes or clicks it later).
    static constexpr int LeaveOpen = -1;
    using Answerer = std::function<int(VunMessageBox *box)>;
    static void setAnswerer(Answerer answerer);

    VunMessageBox(QWidget *parent, const QString &title, const QString &text,
                  StandardButtons buttons, StandardButton defaultButton = NoButton);
    ~VunMessageBox() override;

    void setIcon(QMessageBox::Icon icon);
    QMessageBox::Icon icon() const { return m_icon; }
    QString title() const;
    QString text() const;
    Theme theme() const { return m_theme; }
    StandardButtons standardButtons() const { return m_buttons; }
    StandardButton defaultButton() const { return m_defaultButton; }
    // The box's button for `which`; null when the box has none.
    QPushButton *button(StandardButton which) const;

    // Runs the box modally; the chosen StandardButton, NoButton when closed without one.
    int exec() override;

protected:
    void initTheme(Theme theme);
    // Called at the end of initTheme, for the subclass's own touches to the look.
    virtual void customizeUi() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void askAnswerer();

    QLabel *m_titleLabel;
    QLabel *m_iconLabel;
    QLabel *m_textLabel;
    QHBoxLayout *m_buttonRow;
    QMap<StandardButton, QPushButton *> m_buttonMap;
    StandardButtons m_buttons;
    StandardButton m_defaultButton;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    Theme m_theme = ThemeDark;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VunMessageBox::StandardButtons)
