// pelrow: prepares the process, hands a URL to a running instance or opens the log, and
// loads the client's plug-ins from the event loop.

#include "backgroundtask.h"
#include "corekit.h"
#include "crashguard.h"
#include "datafolders.h"
#include "dpiawareness.h"
#include "extensionsystem.h"
#include "launchercommandline.h"
#include "launcherversion.h"
#include "logappender.h"
#include "logsetup.h"
#include "platform.h"
#include "resourcepack.h"
#include "singleinstance.h"
#include "startupobject.h"
#include "startupwarmup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <cstdlib>
#include <memory>

// The shared resources live from before main until after it.
static VunResource vunResource;

int main(int argc, char *argv[])
{
    srand(uint(QDateTime::currentDateTime().toSecsSinceEpoch()));
    QCoreApplication::setApplicationName(QStringLiteral("pelrow"));

    QString dpiReport;
    if (VunSettings::instance()->getDpiAdaptFlag())
        dpiReport = applyDpiAwareness();

    // Loading the TLS library takes milliseconds that the GUI thread would otherwise spend
    // in the client's first HTTPS request; here they pass beside the application object's
    // construction. Started only now that this thread has made its first object (the
    // settings store): Qt takes the first thread that does for the main thread.
    const BackgroundTask tlsWarmUp(warmUpTls);
    // The same for the session bus, which the event loop's first turn connects to for the
    // accessibility bridge before any plug-in can load. Waited for before the application
    // object goes, however main returns.
    auto sessionBusWarmUp = std::make_unique<BackgroundTask>(warmUpSessionBus);

    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray());
    QLoggingCategory::setFilterRules(QStringLiteral("qtc.*.debug=false"));

    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString glConfig = appData + QStringLiteral("/glConfig.json");
    if (QFileInfo::exists(glConfig))
        qputenv("QT_OPENGL_BUGLIST", QDir::toNativeSeparators(glConfig).toLocal8Bit());
    else
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);

    FarloxApplication app(argc, argv);
    const auto sessionBusMade = qScopeGuard([&sessionBusWarmUp] { sessionBusWarmUp.reset(); });

    app.setApplicationVersion(defaultApplicationVersion());
    const QString version = VunSettings::instance()
                                ->getSetting(QStringLiteral("pelrowVersion"), QVariant())
                                .toString();
    if (isUsableVersionSetting(version))
        app.setApplicationVersion(version);

    QLocale::setDefault(QLocale::c());
    VunSettings::instance()->loadTranslatorFiles();

    QFile styleSheetFile(QStringLiteral(":/qss/global.qss"));
    if (styleSheetFile.open(QIODevice::ReadOnly)) {
        const QString styleSheet = QString::fromUtf8(styleSheetFile.readAll());
        if (!styleSheet.isEmpty())
            app.setStyleSheet(styleSheet);
        styleSheetFile.close();
    } else {
        qWarning() << "cannot open" << styleSheetFile.fileName() << styleSheetFile.errorString();
    }

    QFont font;
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // The same for the font configuration, which the main window's first text layout
    // needs, and for the network plug-ins of the first HTTPS request, beside the log's
    // opening and the plug-ins' loading. Waited for before the application object goes.
    const BackgroundTask fontWarmUp([font] { warmUpFont(font); });
    const BackgroundTask networkWarmUp(warmUpNetworkAccess);

    createDataFolders();

    // The arguments as the program received them, not as Qt has filtered them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString(argv[i]));
    const LauncherCommandLine commandLine(arguments, app.protocol());
    const QString url = commandLine.url;

    if (commandLine.restart) {
        initLog(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
        app.setInputMsg(url);
    } else if (url.isEmpty()) {
        initLog(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    } else if (app.isRunning()) {
        // The running instance takes the URL; this process leaves no log and no dump set-up.
        app.sendMessage(url, 5000);
        return 0;
    } else {
        initLog(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
        app.setInputMsg(url);
    }

    const QString dumpFolder = QDir::toNativeSeparators(appData + QStringLiteral("/dump"));
    if (!QDir(dumpFolder).exists())
        QDir().mkdir(dumpFolder);
    Breakpad::CrashHandler::instance()->Init(dumpFolder);

    if (!dpiReport.isEmpty())
        qInfo().noquote() << QStringLiteral("DPI error: ") + dpiReport;

    VunSettings::instance()->printSettings();

    ExtensionSystem::PluginManager pluginManager;
    StartupObject startupObject;
    QTimer::singleShot(0, &startupObject, &StartupObject::delayedInit);

    // The session ending, or Ctrl+C in a terminal, ends the client as its "Exit" does: the
    // event loop quits, the plug-ins shut down in order and the log is closed below.
    Platform::watchEndRequests(&app, [](int signal) {
        qInfo().noquote() << "end request: signal" << signal;
        QCoreApplication::quit();
    });

    const int exitCode = app.exec();
    // The log is closed before anything is destroyed; later messages are not written.
    closeLogWriter();
    return exitCode;
}
