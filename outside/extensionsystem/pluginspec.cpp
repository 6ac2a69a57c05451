/*
 * Validates and compares plug-in versions through one shared pattern, decides from that comparison
 * whether a plug-in meets a requested name and version, and keeps its first error.
 */
#include "extensionsystem.h"

#include <QRegularExpression>

namespace ExtensionSystem {

namespace {

const QRegularExpression &versionPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]+)(?:[.]([0-9]+))?(?:[.]([0-9]+))?(?:_([0-9]+))?$"));
    return pattern;
}

} // namespace

bool PluginSpec::isValidVersion(const QString &version)
{
    return versionPattern().match(version).hasMatch();
}

int PluginSpec::versionCompare(const QString &a, const QString &b)
{
    const QRegularExpressionMatch ma = versionPattern().match(a);
    const QRegularExpressionMatch mb = versionPattern().match(b);
    for (int i = 1; i <= 4; ++i) {
        // Absent parts and strings that don't match count as 0, so "4.2" equals "4.2.0_0". Parts
        // compare as numbers, which puts 4.2 before 4.10.
        const int na = ma.hasMatch() ? ma.captured(i).toInt() : 0;
        const int nb = mb.hasMatch() ? mb.captured(i).toInt() : 0;
        if (na != nb)
            return na < nb ? -1 : 1;
    }
    return 0;
}

bool PluginSpec::provides(const QString &name, const QString &version) const
{
    if (name != m_name)
        return false;
    if (version.isEmpty())
        return true;
    // With version 4.2.0 and compatible version 4.0.0, a request for 4.1 is met, while 4.3 and 3.9
    // are not.
    return versionCompare(m_version, version) >= 0 && versionCompare(m_compatVersion, version) <= 0;
}

void PluginSpec::setError(const QString &text)
{
    // The first error is the cause; later ones are consequences of it.
    if (m_hasError)
        return;
    m_hasError = true;
    m_errorString = text;
}

} // namespace ExtensionSystem
