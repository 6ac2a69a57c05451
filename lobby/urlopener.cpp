#include "urlopener.h"

#include "corekit/vunutils.h"
#include "thememessagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace UrlOpener {

bool open(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    // A desktop without a browser (or file manager) for it: the button that asked would
    // otherwise seem to do nothing. The box belongs to the GUI thread, whichever thread
    // asked; it names the address, which the user can still open elsewhere.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QMetaObject::invokeMethod(
        qApp,
        [address] {
            ThemeMessageBox<1>::information(
                QApplication::activeWindow(),
                VunUtils::getMessageBoxTitle(QMessageBox::Information),
                QApplication::translate("UrlOpener", "No program on this computer could open %1.")
                    .arg(address),
                VunMessageBox::Ok, VunMessageBox::Ok);
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace UrlOpener
