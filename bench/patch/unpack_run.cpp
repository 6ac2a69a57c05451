// bench_unpack_run <archive> <folder>: one call of the updater's unpacker.

#include "q7z.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    return Q7z::uncompress(arguments.at(1), arguments.at(2)) ? 0 : 1;
}
