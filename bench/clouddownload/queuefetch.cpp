// Downloads URLs into a folder through the cloud-disk page's download queue, as the page
// does after its save dialog (three rows at once), and exits with 0 when every row
// finished. With no URLs it starts the same program and queue and ends: the idle figure.
//
//   bench_clouddownload_fetch <folder> [<url>...]

#include "pages/imclouddownloadlistwidget.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: bench_clouddownload_fetch <folder> [<url>...]\n";
        return 2;
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QDir folder(arguments.at(1));
    const QStringList urls = arguments.mid(2);

    ImCloudDownloadListWidget queue;
    int failed = 0;
    QObject::connect(&queue, &ImCloudDownloadListWidget::downloadFinishNotice, &application,
                     [&](const QString &text) {
                         if (!text.endsWith(QLatin1String("download success"))) {
                             ++failed;
                             QTextStream(stderr) << text << '\n';
                         }
                     });
    QObject::connect(&queue, &ImCloudDownloadListWidget::downloadCountChange, &application,
                     [&](int count) {
                         if (count == 0)
                             application.quit();
                     });
    for (const QString &url : urls)
        queue.addDownloadFile(url, folder.filePath(QUrl(url).fileName()), QString());
    if (urls.isEmpty())
        QTimer::singleShot(200, &application, &QApplication::quit);
    application.exec();
    return failed == 0 ? 0 : 1;
}
