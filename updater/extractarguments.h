#pragma once
// The updater's run arguments and the folders derived from them. One instance per process
// (instance()), filled on the main thread by the start-up before any other thread exists and
// read-only afterwards, except `option`, which is set just before toJson() is called. Deleted
// when the process exits.
//
// The updater runs in two stages. The client starts the first stage with five or six
// positional arguments (version, description URL, installation folder, client name, user,
// optional auto-login URL); the first stage starts its copy with one compact JSON object.

#include <QObject>
#include <QString>
#include <QStringList>

class ExtractArguments : public QObject
{
    Q_OBJECT

public:
    static ExtractArguments *instance();

    // Exit codes of the process for the argument lists it refuses.
    enum ExitCode { BadArgumentCount = -1, BadJson = -2, BadOption = -3 };

    // Takes the application's argument list (element 0 is the program path) by its length:
    // 6 or 7 elements are the first stage, 2 the second. Returns 0 when the values are taken,
    // else BadArgumentCount, BadJson or BadOption.
    int take(const QStringList &arguments);

    // The first stage's positional arguments (6 or 7 elements with the program path).
    void takePositional(const QStringList &arguments);

    // Fills the run's fields from the second-stage JSON object; false (nothing changed) when
    // the text is not a JSON object.
    bool parse(const QString &json);

    // The second-stage argument for the current values; empty while `option` is empty.
    QString toJson() const;

    QString option;
    QString mainAppVersion;
    QString updateJsonUrl;
    QString installPath;
    QString userName;
    QString mainAppName;
    QString autoLoginUrl;
    QString logFilePath;
    QString platform;
    QString lang;
    QString workDir;
    QString dataDir;

private:
    ExtractArguments() = default;
};
