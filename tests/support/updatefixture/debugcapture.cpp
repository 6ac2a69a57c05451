/*
 * One message handler appends debug texts to a function-local static list, which install()'s
 * handler, clear() and the tests all reach through lines().
 */
#include "debugcapture.h"

#include <QtGlobal>

namespace {

void capture(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        DebugCapture::lines().append(message);
}

} // namespace

void DebugCapture::install()
{
    qInstallMessageHandler(capture);
}

void DebugCapture::clear()
{
    lines().clear();
}

QStringList &DebugCapture::lines()
{
    static QStringList captured;
    return captured;
}
