#pragma once
// A VunMessageBox in one of the updater's two looks: theme 0 is the default look, theme 1 the
// pelrow look. The updater asks its questions through the static question() only.

#include "vunmessagebox.h"

namespace Updater {

template<int N> class ThemeMessageBox : public VunMessageBox
{
public:
    ThemeMessageBox(QWidget *parent, const QString &title, const QString &text,
                    QDialogButtonBox::StandardButtons buttons,
                    QDialogButtonBox::StandardButton defaultButton);

    // Asks modally and returns the button chosen; a box closed without a button gives Cancel.
    static QDialogButtonBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QDialogButtonBox::StandardButtons buttons,
             QDialogButtonBox::StandardButton defaultButton);

protected:
    void themeHook() override;
};

extern template class ThemeMessageBox<0>;
extern template class ThemeMessageBox<1>;

} // namespace Updater
