#pragma once
// Starts programs detached, with an argument list (never through a shell). The client's
// restarts go through here so that tests can see what would be started instead of
// starting it.

#include <QString>
#include <QStringList>
#include <functional>

class ProcessStarter
{
public:
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

    // True when the program was started.
    static bool startDetached(const QString &program, const QStringList &arguments);
    // Replaces the real start; an empty starter restores it.
    static void setStarter(Starter starter);
};
