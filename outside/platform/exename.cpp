/*
 * Derives a program's runtime names from its base name: for "client" the last is "client.deploy".
 */
#include "platform.h"

namespace Platform {

QString exeSuffix()
{
    return QString();
}

QString exeName(const QString &baseName)
{
    return baseName + exeSuffix();
}

ProgramRuntime programRuntime(const QString &programBaseName)
{
    return { { exeName(programBaseName) }, {}, programBaseName + QStringLiteral(".deploy") };
}

} // namespace Platform
