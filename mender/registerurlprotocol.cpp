#include "registerurlprotocol.h"

#include "platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The stored texts use two backslashes per separator; readers of these keys rely on that
// form, so it is kept as it has always been written.
QString withRegistrySeparators(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    return text;
}

void writeDefaultValue(const QString &key, const QString &value)
{
    const auto settings = Platform::openRegistryKey(key);
    settings->setValue(QStringLiteral("."), value);
    settings->sync();
}

} // namespace

void registerUrlProtocol()
{
    const QString scheme = QStringLiteral("pelrow");
    const QString folder
        = QFileInfo(QCoreApplication::applicationFilePath()).absoluteDir().absolutePath();
    // Quoted, so that a folder with blanks stays one program path and the URL that replaces
    // %1 arrives as the launcher's first argument.
    const QString launcher = QLatin1Char('"') + folder + QLatin1Char('/')
        + Platform::exeName(scheme) + QLatin1Char('"');
    const QString schemeKey = QStringLiteral("HKEY_CLASSES_ROOT\\%1").arg(scheme);

    {
        const auto settings = Platform::openRegistryKey(schemeKey);
        settings->setValue(QStringLiteral("URL Protocol"), QString());
        settings->setValue(QStringLiteral("."), QStringLiteral("%1 Protocol").arg(scheme));
        settings->sync();
    }
    writeDefaultValue(schemeKey + QStringLiteral("\\shell\\open\\command"),
                      withRegistrySeparators(launcher + QStringLiteral(" %1")));
    writeDefaultValue(schemeKey + QStringLiteral("\\DefaultIcon"),
                      withRegistrySeparators(launcher));
}
