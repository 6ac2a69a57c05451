// Fetches one URL into a file with the updater's ranged downloader, as the update run does
// (two ranges), and exits with 0 when the download finished.

#include "downloadcontrol.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: bench_fetch <url> <file>\n";
        return 2;
    }
    // The run log is not installed here; debug lines would only cost time on the terminal.
    qSetMessagePattern(QString());
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    DownloadControl control;
    int result = 1;
    QObject::connect(&control, &DownloadControl::downloadFinishSignal, &application, [&]() {
        result = 0;
        application.quit();
    });
    QObject::connect(&control, &DownloadControl::downloadErrorSignal, &application,
                     [&](const QString &text) {
                         QTextStream(stderr) << text << '\n';
                         application.quit();
                     });
    if (!control.startDownload(arguments.at(1), arguments.at(2), 2))
        return 1;
    application.exec();
    return result;
}
