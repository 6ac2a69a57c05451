// The cloud-disk page over real web pages: the bridge's downloads through the save dialog,
// previews, which documents reach the bridge, and the pages' life (refresh, link lost and
// back, reload button, the bubble).
#include "clouddiskpage.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "fakecoursewaremgr.h"
#include "httptestserver.h"
#include "journal.h"
#include "numberlabel.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/imclouddiskwidget.h"
#include "pages/imclouddownloadwidget.h"
#include "testenv.h"
#include "widgetkit.h"
#include "widgetkit/vunwebview.h"
#include "windowaudit.h"

#include <QFileDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using VunEngine::CoreEngineControl;

namespace {

struct ChooserCall
{
    QString caption;
    QString startPath;
    QString filter;
};

// The test page reports through its document title, which changes some time after a call; callers
// therefore poll it with QTRY_COMPARE.
QString title(ImCloudDiskWidget *disk)
{
    return disk->view()->page()->title();
}

// Counts the loads of exactly this address in the journal. It clears nothing itself, so a caller
// that wants only new loads clears the journal first.
int loadsOf(const QString &url)
{
    int loads = 0;
    for (const Journal::Entry &entry : Journal::entries()) {
        if (entry.call == "VunWebView.loadHtml" && entry.args.value(0).toString() == url)
            ++loads;
    }
    return loads;
}

} // namespace

class TestCloudDisk : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    HttpTestServer server;
    std::unique_ptr<ImCloudDiskTabWidget> tab;
    QList<ChooserCall> chooserCalls;
    // What the chooser returns: "*" the start path, a relative name one in the start folder.
    QString answer;
    // Kept as a member so that the test that runs the real dialog can install it again afterwards.
    ImCloudDiskTabWidget::SaveFileChooser chooser;

    // Index and page type run in opposite order: index 0 is the company disk with type=2 in its
    // address, index 1 the personal disk with type=1.
    ImCloudDiskWidget *disk(int index) { return tab->diskWidget(index); }

    // Returns before the script has run, so callers have to wait for a visible effect of it.
    void runScript(int index, const QString &script)
    {
        disk(index)->view()->page()->runJavaScript(script);
    }

    // Counts the page's GET requests since the last clearRequests(); the first load made in init()
    // is among them.
    int requestsOf(int type)
    {
        return server.requests("GET", CloudDiskTestPage::pagePath(type)).size();
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QVERIFY(server.start());
        CloudDiskTestPage::serve(server);
        HttpTestServer::Resource stalled;
        stalled.content = QByteArray(4096, 'x');
        stalled.stallAfter = 0;
        server.setResource("/files/stalled", stalled);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        chooser = [this](QWidget *, const QString &caption, const QString &start,
                         const QString &filter) {
            chooserCalls.append({ caption, start, filter });
            if (answer == "*")
                return start;
            if (answer.isEmpty() || QFileInfo(answer).isAbsolute())
                return answer;
            return QFileInfo(start).path() + "/" + answer;
        };
        ImCloudDiskTabWidget::setSaveFileChooser(chooser);
    }

    void init()
    {
        chooserCalls.clear();
        answer.clear();
        server.clearRequests();
        tab.reset(new ImCloudDiskTabWidget);
        tab->resize(1000, 700);
        // Until the title says "bridge" the page has no window.bridge, and a script calling it
        // would fail. The long limit leaves room for the web engine to start.
        for (int i = 0; i < 2; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(title(disk(i)), QStringLiteral("bridge"), 20000);
    }

    // Ends the tab before the next test, so download counts start from zero. Where a test has
    // already closed it, the pointer is empty and this does nothing.
    void cleanup() { tab.reset(); }

    // The tool row (download and reload) has its natural width and ends 130 pixels before
    // the navigation bar's right end; the download count's badge sits on the download
    // button's corner.
    void toolRowSitsNearTheNavigationBarsEnd()
    {
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        auto *download = tab->findChild<QToolButton *>("downloadBtn");
        QVERIFY(download);
        const QWidget *row = download->parentWidget();
        QCOMPARE(row->width(), row->sizeHint().width());
        QCOMPARE(row->geometry().right() + 1, tab->width() - 130);
        const auto *badge = tab->findChild<NumberLabel *>();
        QVERIFY(badge);
        QCOMPARE(badge->pos(), download->mapTo(tab.get(), QPoint(15, -2)));
    }

    // Both disks, company first; the personal disk is shown.
    void buildsBothDisks()
    {
        QCOMPARE(tab->stack()->count(), 2);
        QCOMPARE(disk(0)->cloudDiskType(), CLOUD_DISK_COMPANY);
        QCOMPARE(disk(1)->cloudDiskType(), CLOUD_DISK_PERSONAL);
        QCOMPARE(tab->stack()->currentIndex(), 1);
        QCOMPARE(disk(1)->view()->url(), server.url(CloudDiskTestPage::pagePath(1)));
        QVERIFY(disk(1)->view()->webPage()->bridgeOffered());
    }

    // The web views, and with the first one the web engine, wait for the first frame of the
    // window that holds the page; the pages asked for before then load once.
    void viewsWaitForTheFirstFrame()
    {
        Journal::clear();
        QWidget window;
        window.resize(1000, 700);
        auto *page = new ImCloudDiskTabWidget(&window);
        QCoreApplication::sendPostedEvents(); // the disks' queued look at their window
        QCOMPARE(window.findChild<VunWebView *>(), nullptr);
        const QString personal = server.url(CloudDiskTestPage::pagePath(1)).toString();
        QCOMPARE(loadsOf(personal), 0);

        window.show();
        QTRY_COMPARE(window.findChildren<VunWebView *>().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(title(page->diskWidget(1)), QStringLiteral("bridge"), 20000);
        QCOMPARE(loadsOf(personal), 1);
    }

    // The candidate is the name the dialog starts with, the choice is what the user answers (empty
    // accepts the candidate), and queued is the name the download finally gets.
    void downloadFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("queued");

        const QString pdf = "pdf Files (*.pdf);;All Files (*)";
        const QString txt = "txt Files (*.txt);;All Files (*)";
        // A name without a suffix leaves the first filter's label empty, hence the leading space.
        const QString none = " Files (*);;All Files (*)";
        const QStringList no;
        // clang-format off
        //                                  name              existing                     candidate          filter    choice          queued
        QTest::newRow("pdf")             << "a.pdf"        << no                        << "a.pdf"         << pdf  << ""           << "a.pdf";
        QTest::newRow("no suffix")       << "report"       << no                        << "report"        << none << ""           << "report";
        QTest::newRow("taken")           << "a.pdf"        << QStringList{"a.pdf"}      << "a(1).pdf"      << pdf  << ""           << "a(1).pdf";
        // The user's "report" lacks the suffix of the page's file, so ".pdf" is added again.
        QTest::newRow("suffix off")      << "report.pdf"   << no                        << "report.pdf"    << pdf  << "report"     << "report.pdf";
        // The suffix is compared with regard to case: "report.PDF" does not count as ending in
        // ".pdf" and gets a second one.
        QTest::newRow("capitals")        << "report.pdf"   << no                        << "report.pdf"    << pdf  << "report.PDF" << "report.PDF.pdf";
        // The name must be checked again after the suffix is added: "report" is free, but
        // "report.pdf" is taken, so the download moves on to "report(1).pdf".
        QTest::newRow("suffixed exists") << "report.pdf"   << QStringList{"report.pdf"} << "report(1).pdf" << pdf  << "report"     << "report(1).pdf";
        // Only the last part of a path survives. Slashes and backslashes both separate, so
        // "a\..\b.txt" is cut to "b.txt" on every platform.
        QTest::newRow("dot dot")         << "../../x.pdf"  << no                        << "x.pdf"         << pdf  << ""           << "x.pdf";
        QTest::newRow("absolute")        << "/etc/passwd"  << no                        << "passwd"        << none << ""           << "passwd";
        QTest::newRow("backslash")       << "a\\..\\b.txt" << no                        << "b.txt"         << txt  << ""           << "b.txt";
        // Control characters are dropped, not replaced: the tab and the newline vanish and the
        // rest closes up to "ab.txt".
        QTest::newRow("control")         << "a\tb\n.txt"   << no                        << "ab.txt"        << txt  << ""           << "ab.txt";
        // Neither ".." nor an empty name leaves anything to call a file, so "download" takes its
        // place.
        QTest::newRow("parent")          << ".."           << no                        << "download"      << none << ""           << "download";
        QTest::newRow("empty")           << ""             << no                        << "download"      << none << ""           << "download";
        // clang-format on
    }

    // The page's downloadFile goes through the save dialog into the queue; the page's name
    // never leaves the save folder.
    void downloadFile()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, existing);
        QFETCH(QString, candidate);
        QFETCH(QString, filter);
        QFETCH(QString, choice);
        QFETCH(QString, queued);

        QTemporaryDir root;
        const QString folder = root.filePath("save");
        QDir().mkpath(folder);
        VunSettings::instance()->setSaveAsFilesPath(folder);
        for (const QString &file : existing) {
            QFile f(folder + "/" + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        answer = choice.isEmpty() ? candidate : choice;

        // JSON does the quoting, so backslashes, tabs and newlines reach the page as part of the
        // name instead of breaking the script. The name is wrapped in an array, and the script
        // takes element 0.
        const QJsonDocument nameJson(QJsonArray { name });
        runScript(1,
                  QString("bridge.downloadFile('9', 'files/stalled', %1[0], '')")
                      .arg(QString::fromUtf8(nameJson.toJson(QJsonDocument::Compact))));
        QTRY_COMPARE(chooserCalls.size(), 1);
        QCOMPARE(chooserCalls.at(0).caption, QStringLiteral("Save File"));
        QCOMPARE(chooserCalls.at(0).startPath, folder + "/" + candidate);
        QCOMPARE(chooserCalls.at(0).filter, filter);
        QVERIFY(tab->downloadBubble()->isQueuedTarget(folder + "/" + queued));
        QCOMPARE(tab->downloadBubble()->downloadCount(), 1);
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        QCOMPARE(QDir(VunSettings::instance()->getSaveAsFilesPath()).canonicalPath(),
                 QDir(folder).canonicalPath());
        // The request proves that the download really began; only then does it mean something that
        // the files already there still hold their old bytes.
        QTRY_COMPARE(server.requests("GET", "/files/stalled").size(), 1);
        for (const QString &file : existing) {
            QFile f(folder + "/" + file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
        server.clearRequests();
    }

    // A second download of the same name while the first is queued gets a name of its own,
    // though no file exists yet.
    void twoRowsNeverShareAFile()
    {
        QTemporaryDir root;
        VunSettings::instance()->setSaveAsFilesPath(root.path());
        answer = "*";
        // Both calls go out in one script and the chooser accepts whatever is proposed. The first
        // takes "a.pdf"; the second must be offered "a(1).pdf" because of the queue alone.
        runScript(1,
                  "bridge.downloadFile('1', 'files/stalled', 'a.pdf', '');"
                  "bridge.downloadFile('2', 'files/stalled', 'a.pdf', '')");
        QTRY_COMPARE(chooserCalls.size(), 2);
        QCOMPARE(tab->downloadBubble()->downloadCount(), 2);
        QVERIFY(tab->downloadBubble()->isQueuedTarget(root.filePath("a.pdf")));
        QVERIFY(tab->downloadBubble()->isQueuedTarget(root.filePath("a(1).pdf")));
        QTRY_COMPARE(tab->badge()->currentNumber(), 2);
    }

    // A cancelled dialog queues nothing and leaves the save folder; an empty address asks
    // nothing at all.
    void cancelAndEmptyAddressQueueNothing()
    {
        QTemporaryDir root;
        VunSettings::instance()->setSaveAsFilesPath(root.path());
        answer.clear();
        runScript(1, "bridge.downloadFile('1', 'files/stalled', 'a.pdf', '')");
        QTRY_COMPARE(chooserCalls.size(), 1);
        QCOMPARE(tab->downloadBubble()->downloadCount(), 0);
        QCOMPARE(VunSettings::instance()->getSaveAsFilesPath(), root.path());

        // With a usable answer in place, an empty queue can only come from the empty address and
        // not from a cancelled dialog.
        answer = "a.pdf";
        runScript(1, "bridge.downloadFile('1', '', 'a.pdf', ''); document.title = 'sent'");
        QTRY_COMPARE(title(disk(1)), QStringLiteral("sent"));
        // The title shows that the script ran, not that the bridge has handled its call. The pause
        // gives an unwanted dialog time to appear before the counts are compared.
        QTest::qWait(200);
        QCOMPARE(chooserCalls.size(), 1);
        QCOMPARE(tab->downloadBubble()->downloadCount(), 0);
    }

    // The window closing under the real save dialog (a kick-out) takes the dialog with it:
    // nothing is queued and nothing is freed twice.
    void pageClosedUnderTheSaveDialog()
    {
        QTemporaryDir root;
        VunSettings::instance()->setSaveAsFilesPath(root.path());
        // An empty chooser brings back the real file dialog, which runs while the page is still
        // waiting for its result.
        ImCloudDiskTabWidget::setSaveFileChooser({});
        // Both pointers turn null when their objects are destroyed, which is how the test sees
        // that the page and the dialog are gone.
        QPointer<ImCloudDiskTabWidget> page(tab.get());
        QPointer<QFileDialog> dialog;
        QTimer watch;
        // The timer keeps firing while the dialog is open and looks for it among the top-level
        // windows. The tab is deleted from a zero timer, not inside the loop, since that would
        // destroy widgets still in the list being walked. The check for an earlier find keeps
        // further ticks from scheduling a second close.
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible() && !dialog) {
                    dialog = d;
                    QTimer::singleShot(0, this, [this] { tab.reset(); });
                }
            }
        });
        watch.start(20);
        runScript(1, "bridge.downloadFile('1', 'files/stalled', 'a.pdf', '')");
        QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
        watch.stop();
        ImCloudDiskTabWidget::setSaveFileChooser(chooser);
        QVERIFY(!dialog);
        // Leaves time for a download started by mistake to reach the server before its absence is
        // checked.
        QTest::qWait(100);
        QVERIFY(server.requests("GET", "/files/stalled").isEmpty());
        QVERIFY(!QFile::exists(root.filePath("a.pdf")));
    }

    void previewFile_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("withManager");
        QTest::addColumn<QString>("expected"); // "file uid name", empty: no preview

        // clang-format off
        //                             call                                  manager    expected
        QTest::newRow("numbers")    << "'7', '42', 'a.pdf'"               << true  << "7 42 a.pdf";
        // Refused ids give no preview at all, not one with id 0. The sign in "-7" and the space in
        // " 42" are refused too, and 18446744073709551616 is 2 to the power of 64, one more than a
        // quint64 can hold.
        QTest::newRow("not number") << "'x', '42', 'a.pdf'"               << true  << "";
        QTest::newRow("signed")     << "'-7', '42', 'a.pdf'"              << true  << "";
        QTest::newRow("bad uid")    << "'7', ' 42', 'a.pdf'"              << true  << "";
        QTest::newRow("overflow")   << "'7', '18446744073709551616', 'a'" << true  << "";
        QTest::newRow("no manager") << "'7', '42', 'a.pdf'"               << false << "";
        // clang-format on
    }

    // Previews reach the courseware plug-in of the pool, with numeric ids only.
    void previewFile()
    {
        QFETCH(QString, call);
        QFETCH(bool, withManager);
        QFETCH(QString, expected);
        FakeCoursewareMgr courseware;
        if (withManager)
            ExtensionSystem::PluginManager::addObject(&courseware);
        runScript(1, QString("bridge.previewFile(%1); document.title = 'asked'").arg(call));
        QTRY_COMPARE(title(disk(1)), QStringLiteral("asked"));
        QTest::qWait(100);
        // The manager is a local object, so it is taken out of the pool before it goes out of
        // scope; the pool would otherwise keep a pointer to a dead object.
        if (withManager)
            ExtensionSystem::PluginManager::removeObject(&courseware);
        QStringList previews;
        for (const auto &p : courseware.previews)
            previews
                << QString("%1 %2 %3").arg(std::get<0>(p)).arg(std::get<1>(p)).arg(std::get<2>(p));
        // No preview has to be an empty list; a list with one empty string would stand for a
        // preview that did happen.
        QCOMPARE(previews, expected.isEmpty() ? QStringList() : QStringList { expected });
    }

    // A document of another origin in the disk's view finds no bridge.
    void foreignDocumentFindsNoBridge()
    {
        VunWebView *view = disk(1)->view();
        // The document is the same as the served one and only its base address differs, so a
        // missing bridge can be due to nothing but the origin.
        view->setHtml(CloudDiskTestPage::html(), QUrl("http://127.0.0.1:9/"));
        QTRY_COMPARE_WITH_TIMEOUT(title(disk(1)), QStringLiteral("no bridge"), 20000);
        QVERIFY(!view->webPage()->bridgeOffered());
    }

    // Showing the page runs the loaded page's refresh(); a lost link makes the next refresh
    // a reload.
    void refreshScriptOrReload()
    {
        // Taken as a starting value because init() has already loaded the page. The refresh that
        // follows runs inside that page and must not add a request.
        const int before = requestsOf(1);
        tab->loadCloudDisk();
        QTRY_COMPARE(title(disk(1)), QStringLiteral("refreshed 1"));
        QCOMPARE(requestsOf(1), before);

        CoreEngineControl::linkLost();
        QTRY_VERIFY(!disk(1)->view()->isLoadedFinished());
        // With the loaded state gone, the same call now fetches the page again. The new document
        // starts its counter at zero, so the next refresh reads "refreshed 1" and not "refreshed
        // 2".
        tab->loadCloudDisk();
        QTRY_COMPARE(requestsOf(1), before + 1);
        QTRY_COMPARE(title(disk(1)), QStringLiteral("bridge"));
        tab->loadCloudDisk();
        QTRY_COMPARE(title(disk(1)), QStringLiteral("refreshed 1"));
    }

    // A restored link reloads each disk twice: its own reconnect and the page's.
    void linkBackReloadsEachPageTwice()
    {
        Journal::clear();
        server.clearRequests();
        CoreEngineControl::linkBack();
        const QString company = server.url(CloudDiskTestPage::pagePath(2)).toString();
        const QString personal = server.url(CloudDiskTestPage::pagePath(1)).toString();
        QTRY_COMPARE(loadsOf(personal), 2);
        QCOMPARE(loadsOf(company), 2);
        // The web engine replaces the first navigation by the second before sending it: the
        // server sees at least one request per page.
        QTRY_VERIFY(requestsOf(1) >= 1 && requestsOf(2) >= 1);
        for (int i = 0; i < 2; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(title(disk(i)), QStringLiteral("bridge"), 20000);
    }

    // The core engine's refresh of a disk refreshes that disk only; an unknown type nothing.
    void refreshCloudDiskByType()
    {
        tab->refreshCloudDisk(CLOUD_DISK_COMPANY);
        QTRY_COMPARE(title(disk(0)), QStringLiteral("refreshed 1"));
        QCOMPARE(title(disk(1)), QStringLiteral("bridge"));
        Journal::clear();
        // Type 7 belongs to neither disk. Nothing should happen, so there is no change to poll for
        // and a fixed pause is used before the titles and the journal are read.
        tab->refreshCloudDisk(CLOUD_DISK_TYPE(7));
        QTest::qWait(200);
        QCOMPARE(title(disk(0)), QStringLiteral("refreshed 1"));
        QCOMPARE(title(disk(1)), QStringLiteral("bridge"));
        QVERIFY(Journal::calls("VunWebView.loadHtml").isEmpty());
    }

    // The tab buttons switch disks and refresh the one shown.
    void tabButtonsSwitchDisks()
    {
        auto *company = tab->findChild<QPushButton *>("lessonCloudBtn");
        auto *personal = tab->findChild<QPushButton *>("myCloudBtn");
        QVERIFY(company && personal);
        // The personal disk is shown at the start, so the company button comes first; clicking the
        // other one first would switch nothing.
        QTest::mouseClick(company, Qt::LeftButton);
        QCOMPARE(tab->stack()->currentIndex(), 0);
        QVERIFY(company->isChecked() && !personal->isChecked());
        QTRY_COMPARE(title(disk(0)), QStringLiteral("refreshed 1"));
        QTest::mouseClick(personal, Qt::LeftButton);
        QCOMPARE(tab->stack()->currentIndex(), 1);
        QVERIFY(!company->isChecked() && personal->isChecked());
    }

    // A press in the bubble's shadow margin closes it and unchecks the download button.
    void shadowClickClosesTheBubble()
    {
        tab->show();
        auto *button = tab->findChild<QToolButton *>("downloadBtn");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ImCloudDownloadWidget *bubble = tab->downloadBubble();
        QVERIFY(bubble->isVisible());
        QVERIFY(button->isChecked());
        QCOMPARE(bubble->size(), QSize(370, 430));
        // The two presses tell the body from the margin: (200, 20) lies inside the bubble's
        // content and leaves it open, while (7, 200), 7 pixels from the left edge, falls in the
        // shadow.
        QTest::mousePress(bubble, Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(bubble->isVisible());
        QTest::mousePress(bubble, Qt::LeftButton, {}, QPoint(7, 200));
        QVERIFY(!bubble->isVisible());
        QVERIFY(!button->isChecked());
    }

    // Both disks, then the download bubble with a waiting and a running row: the tab
    // buttons, the tool pictures and the rows are drawn whole.
    void pagesAndBubbleAreDrawnWhole()
    {
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        for (const char *name : { "lessonCloudBtn", "myCloudBtn" }) {
            QTest::mouseClick(tab->findChild<QPushButton *>(name), Qt::LeftButton);
            VUN_AUDIT_WINDOW(tab.get());
        }
        auto *button = tab->findChild<QToolButton *>("downloadBtn");
        QTest::mouseClick(button, Qt::LeftButton);
        ImCloudDownloadWidget *bubble = tab->downloadBubble();
        QVERIFY(bubble->isVisible());
        VUN_AUDIT_WINDOW(bubble);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        for (int i = 1; i <= 4; ++i)
            bubble->addDownloadFile(server.url("/files/stalled").toString(),
                                    folder + QString("/report-%1 of the spring term.pdf").arg(i),
                                    QString());
        QTRY_COMPARE(server.requests("GET", "/files/stalled").size(), 3);
        VUN_AUDIT_WINDOW(bubble);
    }
};

VUN_TEST_MAIN(TestCloudDisk)

#include "tst_clouddisk.moc"
