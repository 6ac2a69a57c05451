#pragma once
// The updater's start-up after the application object exists: takes the run's arguments by
// stage, derives the run environment, writes the start block, then either makes the
// self-copy and starts it (first stage) or shows the update window and runs the update
// (second stage). Runs on the main thread before any other thread exists.

#include <QStringList>

class UpdaterStartup
{
public:
    // The process's exit code for the application's argument list (element 0 the program):
    // -1 for a list of neither 2, 6 nor 7 elements (nothing shown); -2 for a second-stage
    // argument that is not a JSON object and -3 for a bad option word or a self-copy that
    // could not be made or started (each after the manual download page was opened); 0 when
    // the copy was started, and the event loop's result (0) after a second-stage run.
    static int run(const QStringList &arguments);

private:
    static int runFirstStage(const QStringList &arguments);
    static int runSecondStage();
};
