/*
 * Builds the exception, keeping its message as text and UTF-8 bytes.
 */
#include "lib7z.h"

namespace Lib7z {

SevenZipException::SevenZipException(const QString &message)
    : m_message(message)
    , m_what(message.toUtf8())
{
}

} // namespace Lib7z
