#pragma once
// The updater's run environment, derived from the run's arguments (ExtractArguments) by the
// start-up on the main thread, in this order: the client's data folder and the updater's work
// folder, the platform key, then (second stage only) the client's "settings.ini" values, the
// run log, and the translator. The results are written into ExtractArguments.

#include <QDateTime>
#include <QString>

class ExtractArguments;

class RunEnvironment
{
public:
    // Everything the start-up derives before the start block; `secondStage` reads the client's
    // settings and opens the run log. `systemLanguage` is the default of "lang".
    static void prepare(ExtractArguments *arguments, bool secondStage,
                        const QString &systemLanguage);

    // The folder that holds the per-application data folders (the client's among them).
    static QString applicationDataRoot();
    // `dataDir`, `workDir` (created when missing) and `platform`.
    static void deriveFolders(ExtractArguments *arguments);
    // Reads "lang" and "CatUpdateLog" from the client's "settings.ini" when it exists; returns
    // the run log folder (`workDir`, or the Desktop).
    static QString readClientSettings(ExtractArguments *arguments, const QString &systemLanguage);
    // The run log's file name for a run that started at `start`. The values come from the
    // command line: path separators and control characters in them become "_", so the name
    // stays one file inside the run log folder.
    static QString logFileName(const ExtractArguments &arguments, const QDateTime &start);
    // Installs a translator for `lang` on the application (also when nothing could be loaded).
    static void installTranslator(const QString &lang);
    // The block of lines that opens every run log.
    static void logStartBlock(const ExtractArguments &arguments);
};
