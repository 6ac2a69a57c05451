#pragma once
// The launcher's arguments, as main receives them (the program path first):
//   argument 1: a URL, taken only when it starts with the application's protocol prefix
//               (case-sensitive); any other text counts as no URL;
//   argument 2: "Restart" exactly: the test for a running instance is skipped.
// Further arguments are ignored. The URL is only text: nothing here opens or runs it.

#include <QString>
#include <QStringList>

class LauncherCommandLine
{
public:
    LauncherCommandLine(const QStringList &arguments, const QString &protocol);

    QString url;
    bool restart = false;
};
