#pragma once
// Starts the built updater program as the second stage of a run for the client "pelrow"
// version "1.0" and user "tester" (option "-call", no auto-login): the one JSON argument the
// first stage passes, the client's data folder below `dataHome` (XDG_DATA_HOME) and the
// offscreen platform. `environment` adds to the inherited environment.

#include <QProcess>
#include <QString>
#include <QUrl>

namespace SecondStage {

void start(QProcess &process, const QUrl &updateJsonUrl, const QString &installPath,
           const QString &dataHome, const QProcessEnvironment &environment = {});
// The same, run as the user `uid` (group `gid`, no other groups) through setpriv; only a
// process running as root can do that. `environment` should give that user a home, a
// temporary and a runtime folder of its own.
void startAs(QProcess &process, uint uid, uint gid, const QUrl &updateJsonUrl,
             const QString &installPath, const QString &dataHome,
             const QProcessEnvironment &environment = {});

} // namespace SecondStage
