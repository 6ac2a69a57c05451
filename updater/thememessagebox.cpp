/*
 * Builds a message box whose look is fixed at compile time by N, and offers question(), which
 * shows such a box on the stack, waits for the answer and translates the clicked button.
 */
#include "thememessagebox.h"

namespace Updater {

template<int N>
ThemeMessageBox<N>::ThemeMessageBox(QWidget *parent, const QString &title, const QString &text,
                                    QDialogButtonBox::StandardButtons buttons,
                                    QDialogButtonBox::StandardButton defaultButton)
    : VunMessageBox(parent, title, text, buttons, defaultButton)
{
    initTheme(N);
}

template<int N>
QDialogButtonBox::StandardButton
ThemeMessageBox<N>::question(QWidget *parent, const QString &title, const QString &text,
                             QDialogButtonBox::StandardButtons buttons,
                             QDialogButtonBox::StandardButton defaultButton)
{
    ThemeMessageBox<N> box(parent, title, text, buttons, defaultButton);
    box.setIcon(QMessageBox::Question);
    // 0 is a rejected box: closed by its close button or by the window system.
    if (box.exec() == 0)
        return QDialogButtonBox::Cancel;
    return box.standardButton(box.clickedButton());
}

template<int N> void ThemeMessageBox<N>::themeHook() { }

// The bodies are compiled in this file alone, so a third theme needs its own line here and an
// extern declaration in the header, or its users will not link.
template class ThemeMessageBox<0>;
template class ThemeMessageBox<1>;

} // namespace Updater
