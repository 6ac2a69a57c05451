#include "platform.h"

#include <QProcess>

namespace Platform {

bool shellExecute(const QString &verb, const QString &program, const QStringList &arguments,
                  bool hidden)
{
    // Elevation ("runas") and window visibility have no counterpart here; the program is
    // started with its argument list so that no shell ever parses the parameters.
    Q_UNUSED(verb);
    Q_UNUSED(hidden);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace Platform
