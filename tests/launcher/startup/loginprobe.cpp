// A "Login" plug-in that prints on standard output what the launcher hands the plug-ins:
// "input:<start URL>" when initialised, "ready" when every plug-in is, and
// "message:<text>" for each message from a later instance.
#include "extensionsystem.h"
#include "singleinstance.h"

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

class LoginProbe : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.vun.quorvel.plugin" FILE "loginprobe.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override
    {
        Q_UNUSED(arguments);
        auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance());
        if (!app) {
            *errorString = QStringLiteral("no single-instance application object");
            return false;
        }
        say(QStringLiteral("input:") + app->getInputMsg());
        connect(app, &QtSingleApplication::messageReceived, this,
                [](const QString &message) { say(QStringLiteral("message:") + message); });
        return true;
    }

    void extensionsInitialized() override { say(QStringLiteral("ready")); }
};

#include "loginprobe.moc"
