#pragma once
// Log set-up of the launcher's process. initLog is called once by main on the GUI thread,
// after the application object and its name exist.

#include <QString>

// Recovers earlier processes' buffers, opens the log writer, installs the message handler
// and logs the recovery report and the version line.
void initLog(const QString &appName, const QString &version);

// The writer part of initLog; returns the recovery report.
QString setupLogAppender(const QString &name);

// The public key log blocks are encrypted with: the setting "logPublicKey" when it holds
// 128 hexadecimal characters, else the built-in key.
QString logPublicKey();
