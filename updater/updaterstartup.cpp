#include "updaterstartup.h"

#include "extractarguments.h"
#include "preparerunenvirment.h"
#include "runenvironment.h"
#include "runlock.h"
#include "updaterconfiguration.h"
#include "updatewidget.h"
#include "utils.h"

#include <QApplication>
#include <QtDebug>

namespace {

// The self-copy could not be made or started: the user is sent to the download page.
const int selfCopyFailed = -3;

} // namespace

int UpdaterStartup::run(const QStringList &arguments)
{
    const int count = arguments.size();
    if (count != 2 && count != 6 && count != 7)
        return ExtractArguments::BadArgumentCount;
    const QString systemLanguage = Utils::systemLanguage();

    ExtractArguments *run = ExtractArguments::instance();
    const int refused = run->take(arguments);
    // The web sites the download page is chosen from come with the installation. Without an
    // installation folder (a second-stage argument that is no JSON object) the defaults are
    // used: the path would otherwise name a file at the filesystem root.
    UpdaterConfiguration::load(
        run->installPath.isEmpty() ? QString() : UpdaterConfiguration::pathIn(run->installPath));
    if (refused != 0) {
        Utils::openDownloadPage(run->mainAppName, run->lang);
        return refused;
    }

    const bool secondStage = count == 2;
    RunEnvironment::prepare(run, secondStage, systemLanguage);
    RunEnvironment::logStartBlock(*run);
    return secondStage ? runSecondStage() : runFirstStage(arguments);
}

int UpdaterStartup::runFirstStage(const QStringList &arguments)
{
    // The deploy folder is emptied and refilled: never under a second stage that runs from it
    // (of this user or another), nor under another first stage's copy. The run that holds the
    // installation ends the update; a second stage started now would end at once.
    const ExtractArguments *run = ExtractArguments::instance();
    if (!RunLock::acquire(run->installPath, run->workDir)) {
        qDebug() << "another update run holds the installation or the work folder, the "
                    "self-copy is left alone";
        return 0;
    }
    PrepareRunEnvirment *prepare = PrepareRunEnvirment::instance();
    const bool copied = prepare->copy();
    // The copy takes the locks itself when it starts.
    RunLock::release();
    if (copied && prepare->callUpdater()) {
        qDebug() << "call updater success";
        return 0;
    }
    Utils::openDownloadPage(Utils::normalizeArgument(arguments.at(4)),
                            ExtractArguments::instance()->lang);
    return selfCopyFailed;
}

int UpdaterStartup::runSecondStage()
{
    // Two runs over one installation, of one user or of two, would replace its files under
    // each other and remove each other's kept files; two over one work folder would share its
    // packages.
    const ExtractArguments *run = ExtractArguments::instance();
    if (!RunLock::acquire(run->installPath, run->workDir)) {
        qDebug() << "another update run holds the installation or the work folder, this one ends";
        return 0;
    }
    UpdateWidget window;
    window.show();
    window.start();
    return QApplication::exec();
}
