#include "sevenzipprogram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

QString SevenZipProgram::path()
{
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    return program;
}

SevenZipProgram::Result SevenZipProgram::run(const QStringList &arguments, bool keepOutput)
{
    Result result;
    const QString program = path();
    if (program.isEmpty())
        return result;

    QProcess process;
    // Item names are converted with the locale's character set: pin UTF-8 so that names on
    // disk never depend on the locale the updater was started with.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    if (!keepOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return result;
    // An encrypted archive would ask for a password; a closed input answers at once.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.started = true;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (keepOutput)
        result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}
