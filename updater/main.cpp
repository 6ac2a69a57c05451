#include "extractarguments.h"
#include "updaterconfiguration.h"
#include "utils.h"

#include <QApplication>

int main(int argc, char **argv)
{
    Utils::setDpiAwareness();
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    ExtractArguments *run = ExtractArguments::instance();
    const int refused = run->take(arguments);
    if (refused == ExtractArguments::BadArgumentCount)
        return refused;
    UpdaterConfiguration::load(UpdaterConfiguration::pathIn(run->installPath));
    if (refused != 0) {
        Utils::openDownloadPage(run->mainAppName, run->lang);
        return refused;
    }
    return 0;
}
