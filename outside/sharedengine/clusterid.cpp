/*
 * Formats the id as id:type, for example 42:1.
 */
#include "sharedengine.h"

namespace VunEngine {

QString ClusterID::toString() const
{
    return QStringLiteral("%1:%2").arg(id).arg(type);
}

} // namespace VunEngine
