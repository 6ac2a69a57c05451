#pragma once
// Every question, warning and information box of the client's shell and homework views.
// A box on the theme of number N over widgetkit's VunMessageBox that leaves its title and
// text in the log; the static helpers add the icon, log once more and run the box modally.
// The chosen button is returned; a box closed without a button returns NoButton.

#include "widgetkit/vunmessagebox.h"

#include <QDebug>
#include <QMessageBox>
#include <QPointer>

template<int N> class ThemeMessageBox : public VunMessageBox
{
public:
    ThemeMessageBox(QWidget *parent, const QString &title, const QString &text,
                    QFlags<VunMessageBox::StandardButton> buttons,
                    VunMessageBox::StandardButton defaultButton)
        : VunMessageBox(parent, title, text, buttons, defaultButton)
    {
        initTheme(VunMessageBox::Theme(N));
        qInfo() << title << text;
    }

    static VunMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QFlags<VunMessageBox::StandardButton> buttons,
                                                 VunMessageBox::StandardButton defaultButton)
    {
        return run(Q_FUNC_INFO, QMessageBox::Warning, parent, title, text, buttons, defaultButton);
    }

    static VunMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                     const QString &text,
                                                     QFlags<VunMessageBox::StandardButton> buttons,
                                                     VunMessageBox::StandardButton defaultButton)
    {
        return run(Q_FUNC_INFO, QMessageBox::Information, parent, title, text, buttons,
                   defaultButton);
    }

    static VunMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                  const QString &text,
                                                  QFlags<VunMessageBox::StandardButton> buttons,
                                                  VunMessageBox::StandardButton defaultButton)
    {
        return run(Q_FUNC_INFO, QMessageBox::Question, parent, title, text, buttons, defaultButton);
    }

protected:
    void customizeUi() override { }

private:
    // The one body of the helpers. Its log line carries the asking helper's name
    // (`helper`), as the line of a helper of its own would. The box lives on the heap
    // under a guard: when the parent window is destroyed while the box runs (a kick-out
    // closing the main window), it takes the box with it and exec() returns NoButton; a box
    // on the stack would be deleted twice.
    static VunMessageBox::StandardButton run(const char *helper, QMessageBox::Icon icon,
                                             QWidget *parent, const QString &title,
                                             const QString &text,
                                             QFlags<VunMessageBox::StandardButton> buttons,
                                             VunMessageBox::StandardButton defaultButton)
    {
        QPointer<ThemeMessageBox> box
            = new ThemeMessageBox(parent, title, text, buttons, defaultButton);
        box->setIcon(icon);
        QMessageLogger(__FILE__, __LINE__, helper).info() << title << text;
        const int answer = box->exec();
        delete box.data();
        return VunMessageBox::StandardButton(answer);
    }
};
