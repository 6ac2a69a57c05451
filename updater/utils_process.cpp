#include "extractarguments.h"
#include "platform.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {

Utils::UrlOpener &urlOpener()
{
    static Utils::UrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

void Utils::setDpiAwareness()
{
    // The window is laid out in pixels: the process stays unaware of DPI scaling. The call
    // that newer systems offer goes first; what the system answers is not acted upon.
    if (Platform::setProcessDpiAwareness(0) == Platform::DpiCallResult::Missing)
        Platform::setProcessDpiAware();
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

void Utils::killProcesses(const QStringList &names)
{
    // The names come from the command line: they select processes by executable name only,
    // and only below the installation being updated, never through a command interpreter.
    const QString installPath = ExtractArguments::instance()->installPath;
    for (const QString &name : names)
        Platform::killProcessesByImageName(name, installPath);
}

bool Utils::openDownloadPage(const QString &mainAppName, const QString &lang)
{
    const QString format = lang == QLatin1String("zh")
        ? QStringLiteral("%1/clientview.php?action=download_cn")
        : QStringLiteral("%1/clientview.php?action=download_en");
    const QUrl url(format.arg(websiteUrl(mainAppName)), QUrl::TolerantMode);
    return urlOpener()(url);
}

void Utils::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}
