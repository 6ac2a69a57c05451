#include "startupwarmup.h"

#include <QDBusConnection>
#include <QFont>
#include <QFontMetrics>
#include <QNetworkAccessManager>
#include <QSslConfiguration>

void warmUpTls()
{
    // The default configuration loads and initialises the TLS library and reads its
    // configuration file: some milliseconds that the award download, started right after
    // the sign-in, would otherwise spend on the GUI thread.
    QSslConfiguration::defaultConfiguration();
}

void warmUpSessionBus()
{
    // The bridge waits on the GUI thread for the connection, which takes milliseconds even
    // when it fails (a launch attempt of a bus that is not there); made here it passes
    // beside the display's set-up, and the bridge finds it made.
    QDBusConnection::sessionBus();
}

void warmUpNetworkAccess()
{
    // The first manager made in the process loads and starts the bearer plug-ins, which
    // stay with the process; the award download's manager, right after the sign-in, then
    // finds them loaded. Qt hands their state to the main thread itself.
    const QNetworkAccessManager manager;
}

void warmUpFont(const QFont &font)
{
    // The first metrics fill the font database from the system's font configuration and
    // find the families that stand in for the application font; both stay for the whole
    // process. Measuring text outside the GUI thread is supported since Qt 5.0.
    QFontMetrics(font).height();
}
