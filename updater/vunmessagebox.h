#pragma once
// The updater's own frameless message box: a title row with a close button, a message and a
// row of standard buttons, framed by a drop shadow. The box is abstract; a theme
// (ThemeMessageBox<N>) gives it its style sheet and layout. One box lives for one question:
// created on the stack, run modally, destroyed afterwards. GUI thread only. In the namespace
// Updater: widgetkit has a class of the same name. Its texts keep the context "VunMessageBox".

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPoint>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace Updater {

class VunMessageBox : public QDialog
{
    Q_OBJECT

public:
    // Answers a box that runs modally in place of a user (tests). It is called once the box's
    // modal loop runs; a box it leaves open is then closed as by its close button.
    using Answerer = std::function<void(VunMessageBox *box)>;
    static void setAnswerer(Answerer answerer);

    VunMessageBox(QWidget *parent, const QString &title, const QString &text,
                  QDialogButtonBox::StandardButtons buttons,
                  QDialogButtonBox::StandardButton defaultButton);

    // The box shows no icon; the call is accepted for the callers' sake.
    void setIcon(QMessageBox::Icon icon);
    // The button that ended the box, null until then.
    QAbstractButton *clickedButton() const;
    QDialogButtonBox::StandardButton standardButton(QAbstractButton *button) const;

    int exec() override;

protected:
    // Applies theme 0 (default look) or 1 (pelrow look): its style sheet and the layout.
    void initTheme(int theme);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Implemented by each theme and never called: only themed boxes exist.
    virtual void themeHook() = 0;

private slots:
    void onButtonClicked(QAbstractButton *button);

private:
    void initTitleBar(const QString &title);
    void initButtons(QDialogButtonBox::StandardButtons buttons,
                     QDialogButtonBox::StandardButton defaultButton);
    void setButtonTexts();
    void makeDefault(QPushButton *button);
    bool dragTitleBar(QEvent *event);
    static QString buttonText(QDialogButtonBox::StandardButton button);

    QWidget *titleBar;
    QLabel *titleLabel;
    QPushButton *btnClose;
    QWidget *centralWidget;
    QLabel *messageLabel;
    QDialogButtonBox *buttonBox;
    QAbstractButton *m_clickedButton = nullptr; // clickedButton() returns it
    QPushButton *defaultButton = nullptr;

    // Moving by hand where the window system cannot move the box itself.
    QPoint dragOffset;
    bool dragging = false;
};

} // namespace Updater
