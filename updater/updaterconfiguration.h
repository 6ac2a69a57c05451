#pragma once
// The updater's configuration: the web-site base addresses of the client editions, the
// log-upload endpoint and the upload secret shared with the service. Read at run time from
// the INI file "VunUpdater.ini" of the installation folder:
//
//   [website]
//   lisvane=https://...        edition "Lisvane"
//   pelrow=https://...         edition "pelrow"
//   main=https://...           every other edition; also the upload host
//   [upload]
//   url=https://.../api/file.api.php?action=putFailedData
//   secret=<32 hexadecimal characters>
//
// Absent keys keep their defaults; the secret has none, and without one no log is uploaded.
// Loaded by the start-up on the main thread before any other thread exists; read-only after.

#include <QString>

class UpdaterConfiguration
{
public:
    static const QString fileName;

    // The configuration in use (the defaults until load() succeeds).
    static const UpdaterConfiguration &current();
    // Replaces the configuration with the file's values over the defaults; false when the
    // file does not exist or cannot be read (the defaults are then in use).
    static bool load(const QString &path);
    // The configuration file of an installation folder.
    static QString pathIn(const QString &installPath);

    QString lisvaneWebsite;
    QString pelrowWebsite;
    QString mainWebsite;
    QString uploadUrl;
    QString uploadSecret;

private:
    UpdaterConfiguration();
    static UpdaterConfiguration &storage();
};
