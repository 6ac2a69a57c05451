/*
 * Routes one Qt message by three checks in order: no application object, control word, enabled
 * level.
 */
#include "logmessagehandler.h"

#include "logappender.h"
#include "logkit.h"
#include "platform.h"

#include <QCoreApplication>
#include <QString>

int logLevelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogKit::Debug;
    case QtWarningMsg:
        return LogKit::Warning;
    case QtCriticalMsg:
        return LogKit::Error;
    case QtFatalMsg:
        return LogKit::Fatal;
    case QtInfoMsg:
        return LogKit::Info;
    }
    // Reached only by a type the switch does not name.
    return LogKit::Verbose;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!QCoreApplication::instance()) {
        Platform::debugOutput(text + QLatin1Char('\n'));
        return;
    }
    const int level = logLevelOf(type);
    // Control words are looked for before the level is checked, so they work even in a message
    // whose level is disabled. With both words in one text, closing wins.
    if (text.contains(QLatin1String("&close-xlog"))) {
        closeLogWriter();
    } else if (text.contains(QLatin1String("&flush-xlog"))) {
        flushLogWriter();
    } else if (LogKit::isLogLevelEnabled(level)) {
        LogKit::XLogger(level, "", context.file, context.function, context.line)
            .write(text.toLocal8Bit().constData());
    }
}
