// End to end against nginx serving the demo service: both disks show the demo's pages, and
// a page's download goes through the save dialog and the queue into a file equal to the
// served one, the badge counting the row.
#include "corekit.h"
#include "enginecore.h"
#include "nginxserver.h"
#include "numberlabel.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/imclouddiskwidget.h"
#include "pages/imclouddownloadwidget.h"
#include "testenv.h"
#include "widgetkit.h"
#include "widgetkit/vunwebview.h"

#include <QTemporaryDir>
#include <QtTest>

using VunEngine::CoreEngineControl;

class TestCloudDiskNginx : public QObject
{
    Q_OBJECT

    NginxServer nginx;
    const QString root = QStringLiteral(VUN_SOURCE_DIR "/outside/demoservice");

private slots:
    void initTestCase()
    {
        // Served as run-client serves it.
        if (!nginx.start(
                root,
                { QStringLiteral("include \"" VUN_SOURCE_DIR "/scripts/demoservice.conf\";") }))
            QSKIP(qPrintable(nginx.errorString()));
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::setServerUrl(nginx.url("").toString());
    }

    void downloadFromTheDemoPage()
    {
        QTemporaryDir folder;
        QDir().mkpath(folder.path());
        VunSettings::instance()->setSaveAsFilesPath(folder.path());
        QStringList chosen;
        // Accepting the suggested path unchanged lets the test check what the tab proposes. The
        // lambda refers to the local list, so it must not stay installed after the test.
        ImCloudDiskTabWidget::setSaveFileChooser(
            [&](QWidget *, const QString &, const QString &start, const QString &) {
                chosen << start;
                return start;
            });
        ImCloudDiskTabWidget tab;
        QList<int> badge;
        connect(tab.downloadBubble(), &ImCloudDownloadWidget::downloadCountChange, &tab,
                [&] { badge << tab.badge()->currentNumber(); });
        VunWebView *company = tab.diskWidget(0)->view();
        VunWebView *personal = tab.diskWidget(1)->view();
        QTRY_COMPARE_WITH_TIMEOUT(company->page()->title(), QStringLiteral("Company CloudDisk"),
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(personal->page()->title(), QStringLiteral("My CloudDisk"), 20000);
        QVERIFY(personal->webPage()->bridgeOffered());

        // The bridge arrives after the page has drawn its list.
        QString bridge;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The script's answer arrives asynchronously, so a poll usually sees the value an
                // earlier poll asked for; hence the variable lives outside the lambda.
                personal->page()->runJavaScript(
                    "document.documentElement.getAttribute('data-bridge')",
                    [&](const QVariant &value) { bridge = value.toString(); });
                return bridge == "ready";
            }(),
            20000);
        personal->page()->runJavaScript("document.querySelector('tbody button').click()");
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), folder.filePath("Worksheet.pdf"));
        // The badge is read inside the signal, so it must already show the new count by then: 1
        // when the row is added, 0 when it ends.
        QTRY_COMPARE(badge, (QList<int> { 1, 0 }));
        QFile saved(folder.filePath("Worksheet.pdf"));
        QFile served(root + "/clouddisk/files/Worksheet.pdf");
        QVERIFY(saved.open(QIODevice::ReadOnly) && served.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), served.readAll());
        QVERIFY(nginx.accessLog().contains("GET /clouddisk/files/Worksheet.pdf 200"));
        ImCloudDiskTabWidget::setSaveFileChooser({});
    }
};

VUN_TEST_MAIN(TestCloudDiskNginx)

#include "tst_clouddisk_nginx.moc"
