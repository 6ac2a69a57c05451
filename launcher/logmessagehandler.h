#pragma once
// The Qt message handler of the launcher's process: every qInfo, qWarning, ... of the
// process becomes a line of the log writer, on the thread that logs. A message containing
// "&close-xlog" closes the writer and one containing "&flush-xlog" flushes it; neither is
// written. Before and after the application object exists, messages go to the debugger
// output.

#include <QtGlobal>

class QMessageLogContext;
class QString;

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// The writer level of a Qt message type (0 verbose ... 5 fatal).
int logLevelOf(QtMsgType type);
