#include "extractarguments.h"
#include "runenvironment.h"
#include "updaterconfiguration.h"
#include "utils.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char **argv)
{
    Utils::setDpiAwareness();
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int count = arguments.size();
    if (count != 2 && count != 6 && count != 7)
        return ExtractArguments::BadArgumentCount;
    const QString systemLanguage = Utils::systemLanguage();

    ExtractArguments *run = ExtractArguments::instance();
    const int refused = run->take(arguments);
    UpdaterConfiguration::load(UpdaterConfiguration::pathIn(run->installPath));
    if (refused != 0) {
        Utils::openDownloadPage(run->mainAppName, run->lang);
        return refused;
    }
    const bool secondStage = count == 2;
    RunEnvironment::prepare(run, secondStage, systemLanguage);
    RunEnvironment::logStartBlock(*run);
    return 0;
}
