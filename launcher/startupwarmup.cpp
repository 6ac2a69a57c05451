#include "startupwarmup.h"

#include <QFont>
#include <QFontMetrics>
#include <QSslConfiguration>

void warmUpTls()
{
    // The default configuration loads and initialises the TLS library and reads its
    // configuration file: some milliseconds that the award download, started right after
    // the sign-in, would otherwise spend on the GUI thread.
    QSslConfiguration::defaultConfiguration();
}

void warmUpFont(const QFont &font)
{
    // The first metrics fill the font database from the system's font configuration and
    // find the families that stand in for the application font; both stay for the whole
    // process. Measuring text outside the GUI thread is supported since Qt 5.0.
    QFontMetrics(font).height();
}
