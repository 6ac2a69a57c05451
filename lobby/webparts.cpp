#include "webparts.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>
#include <dlfcn.h>

namespace {

bool registered = false;
WebParts registeredParts {};

// The web library is staged beside the libraries that the plug-in links: in the folder above
// the plug-in's own. Found from the plug-in's file, not from a search path, so that no other
// library of that name can stand in for it.
QString webLibraryPath()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&webParts), &info) == 0 || !info.dli_fname)
        return QString();
    const QDir here = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir();
    for (const QString &name :
         { QStringLiteral("../liblobbyweb.so"), QStringLiteral("liblobbyweb.so") }) {
        const QString path = QDir::cleanPath(here.filePath(name));
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

bool loadWebLibrary()
{
    const QString path = webLibraryPath();
    if (path.isEmpty()) {
        qWarning("web pages unavailable: liblobbyweb.so is not beside the plug-in");
        return false;
    }
    QLibrary library(path);
    if (!library.load()) {
        qWarning("web pages unavailable: %s", qPrintable(library.errorString()));
        return false;
    }
    // The library registered its makers while it loaded; it stays loaded for the process.
    if (!registered)
        qWarning("web pages unavailable: %s registered no makers", qPrintable(path));
    return registered;
}

} // namespace

const WebParts *webParts()
{
    static bool tried = false;
    if (!registered && !tried) {
        tried = true;
        loadWebLibrary();
    }
    return registered ? &registeredParts : nullptr;
}

void registerWebParts(const WebParts &parts)
{
    registeredParts = parts;
    registered = true;
}
