/*
 * Routes error texts through one replaceable function kept for the whole process, falling back to
 * QMessageBox.
 */
#include "criticalmessage.h"

namespace {

CriticalBox &criticalBox()
{
    // Constructed on first call, so static initialization order cannot matter.
    static CriticalBox box;
    return box;
}

} // namespace

void setCriticalBox(CriticalBox box)
{
    criticalBox() = std::move(box);
}

void showCriticalMessage(const QString &text)
{
    const QString title = QStringLiteral("pelrow");
    if (criticalBox())
        criticalBox()(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}
