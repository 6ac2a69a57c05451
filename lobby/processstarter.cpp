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
    qInfo() << "start" << program << arguments;
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void ProcessStarter::setStarter(Starter s)
{
    starter() = std::move(s);
}
