// A plug-in for tests: it records each call the manager makes in the journal.
#include "extensionsystem.h"
#include "journal.h"

#ifdef FIXTURE_NOT_IPLUGIN
// IID and metadata match the regular fixture, so the library loads as a plug-in, but its root
// object is a bare QObject and a cast to IPlugin yields null.
class FixturePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.vun.quorvel.plugin" FILE "fixturemetadata.json")
};
#else
namespace {

void note(const char *call)
{
    // The preprocessor joins the two literals, so FIXTURE_NAME must be a string literal: "a" gives
    // entries such as "a.destroyed".
    Journal::record(QStringLiteral(FIXTURE_NAME ".") + QLatin1String(call));
}

} // namespace

class FixturePlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
#ifdef FIXTURE_OTHER_IID
    Q_PLUGIN_METADATA(IID "org.example.other.host" FILE "fixturemetadata.json")
#else
    Q_PLUGIN_METADATA(IID "com.vun.quorvel.plugin" FILE "fixturemetadata.json")
#endif

public:
    ~FixturePlugin() override
    {
        note("destroyed");
    }

    bool initialize(const QStringList &arguments, QString *errorString) override
    {
        // Recorded before the outcome is decided, so the journal also shows the call of a fixture
        // that fails.
        Journal::record(QStringLiteral(FIXTURE_NAME ".initialize"), { arguments });
#ifdef FIXTURE_FAIL_INIT
        *errorString = QStringLiteral("the fixture refuses to start");
        return false;
#else
        Q_UNUSED(errorString);
        return true;
#endif
    }
    void extensionsInitialized() override
    {
        note("extensionsInitialized");
    }
    bool delayedInitialize() override
    {
        note("delayedInitialize");
        return true;
    }
    ShutdownFlag aboutToShutdown() override
    {
        note("aboutToShutdown");
        // Tells the manager that shutdown is complete when this call returns.
        return SynchronousShutdown;
    }
};
#endif

#include "fixtureplugin.moc"
