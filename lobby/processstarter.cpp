#include "processstarter.h"

#include <QDebug>
#include <QProcess>

namespace {
ProcessStarter::Starter &starter()
{
    static ProcessStarter::Starter s;
    return s;
}
} // namespace

bool ProcessStarter::startDetached(const QString &program, const QStringList &arguments)
{
    // The arguments may carry the auto-login URL with its credentials: only their count is
    // logged.
    qInfo() << "start" << program << "with" << arguments.size() << "arguments";
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void ProcessStarter::setStarter(Starter s)
{
    starter() = std::move(s);
}
