/*
 * Sets up the folders and the HTTP server of a run, then points the process-wide singletons at
 * them. As those are shared, a second sandbox in the same process takes over the arguments of the
 * first. The arguments stay set when the sandbox goes, though its temporary folder is removed.
 */
#include "updatesandbox.h"

#include "extractarguments.h"
#include "updateconfig.h"
#include "updaterconfiguration.h"

#include <QDir>

UpdateSandbox::UpdateSandbox()
{
    // The first step that fails skips the rest. The arguments below are filled in all the same, so
    // a test has to check isValid() before it starts a run.
    m_valid
        = m_dir.isValid() && m_server.start() && QDir().mkpath(install()) && QDir().mkpath(work());

    ExtractArguments *arguments = ExtractArguments::instance();
    arguments->option = QStringLiteral("-call");
    arguments->mainAppVersion = QStringLiteral("1.0");
    arguments->mainAppName = QStringLiteral("pelrow");
    arguments->userName = QStringLiteral("tester");
    arguments->autoLoginUrl.clear();
    arguments->platform = QStringLiteral("win7");
    arguments->lang.clear();
    arguments->installPath = install();
    arguments->dataDir = data();
    arguments->workDir = work();
    arguments->logFilePath = m_dir.filePath(QStringLiteral("run.log"));
    arguments->updateJsonUrl = m_server.url(QStringLiteral("/update.json")).toString();

    // The description's singleton keeps what earlier runs of the process read.
    UpdateConfig *config = UpdateConfig::instance();
    config->configData.clear();
    config->patchMap.clear();
    config->deleteFiles = {};
    config->settingsAdd.clear();
    config->settingsDelete = {};
    UpdaterConfiguration::load(QString());
}

void UpdateSandbox::serveDescription(const QByteArray &json)
{
    m_server.setContent(QStringLiteral("/update.json"), json);
}

QString UpdateSandbox::install() const
{
    return m_dir.filePath(QStringLiteral("install"));
}

QString UpdateSandbox::data() const
{
    return m_dir.filePath(QStringLiteral("data/pelrow"));
}

QString UpdateSandbox::work() const
{
    // Lies inside the data folder, so creating it in the constructor creates both.
    return data() + QStringLiteral("/VunUpdater/");
}

QString UpdateSandbox::installed(const QString &relativePath) const
{
    return install() + QLatin1Char('/') + relativePath;
}
