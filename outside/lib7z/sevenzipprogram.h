#pragma once
// Runs the 7-Zip program with an argument list (never through a shell) and collects what it
// printed. The program is looked up once on the search path.

#include <QByteArray>
#include <QString>
#include <QStringList>

class SevenZipProgram
{
public:
    struct Result
    {
        bool started = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };

    // The program's path, or empty when it is not installed.
    static QString path();
    // Runs it to its end (no time limit: an extraction takes as long as the archive needs).
    // `keepOutput` false discards standard output.
    static Result run(const QStringList &arguments, bool keepOutput);
};
