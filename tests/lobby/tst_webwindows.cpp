#include "enginecore.h"
#include "extensionsystem.h"
#include "homeworksubwidget.h"
#include "mainwindow.h"
#include "pages/financecenterwidget.h"
#include "pages/helpcenterwidget.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit.h"
#include "widgetkit/vunwebview.h"
#include "windowaudit.h"

#include <QDesktopServices>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using VunEngine::CoreEngineControl;

namespace {

// A page of the service that reaches the client through its bridge object.
const char kPage[] = "<!DOCTYPE html><html><head><script>"
                     "new QWebChannel(qt.webChannelTransport, function (channel) {"
                     "    window.bridge = channel.objects.%1;"
                     "    document.title = window.bridge ? 'bridge' : 'no bridge';"
                     "});"
                     "</script></head><body>"
                     "<a id='foreign' href='http://127.0.0.1:9/elsewhere.html'>elsewhere</a>"
                     "<a id='own' href='second.html'>more help</a>"
                     "</body></html>";

QString title(VunWebView *view)
{
    return view->page()->title();
}

void runScript(VunWebView *view, const QString &script)
{
    view->page()->runJavaScript(script);
}

} // namespace

class TestWebWindows : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    QTemporaryDir server;
    QList<QUrl> opened;

    void writePage(const QString &path, const QString &bridgeName)
    {
        const QString file = server.path() + path;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString::fromLatin1(kPage).arg(bridgeName).toUtf8());
    }

public slots:
    // The system browser of this test.
    void openInBrowser(const QUrl &url) { opened << url; }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server.isValid());
        writePage("/client/pages/notice/index.html", "myHelpCenter");
        writePage("/client/pages/notice/second.html", "myHelpCenter");
        writePage("/client/financial/index.html", "myFinanceCenter");
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::setServerUrl(QUrl::fromLocalFile(server.path()).toString());
        QDesktopServices::setUrlHandler("http", this, "openInBrowser");
        QDesktopServices::setUrlHandler("https", this, "openInBrowser");
    }

    void init() { opened.clear(); }

    // A homework list page asks the hub for a sub page: the main window opens it over its
    // own centre and keeps nothing of it.
    void homeworkSubPageOverTheWindow()
    {
        MainWindow window;
        window.setGeometry(100, 80, 1000, 700);
        emit ImSignalObject::instance()->openHomeworkSubWidget(
            QUrl::fromLocalFile(server.path() + "/client/pages/notice/index.html").toString(),
            QSize(401, 301));
        HomeworkSubWidget *sub = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<HomeworkSubWidget *>(top))
                sub = candidate;
        }
        QVERIFY(sub);
        QPointer<HomeworkSubWidget> guard(sub);
        QVERIFY(sub->isVisible());
        QCOMPARE(sub->size(), QSize(415, 315));
        const QPoint centre = window.geometry().center();
        QCOMPARE(sub->pos(), QPoint(centre.x() - 415 / 2, centre.y() - 315 / 2));
        QVERIFY(!sub->parentWidget());
        sub->close();
        QTRY_VERIFY(guard.isNull());
    }

    // The help page calls its bridge; closing through it deletes the window, and the main
    // window's next request builds a new one.
    void helpPageCallsItsBridge()
    {
        QScopedPointer<MainWindow> main(new MainWindow);
        QMetaObject::invokeMethod(main.data(), "openHelpCenter");
        QPointer<HelpCenterWidget> help
            = qobject_cast<HelpCenterWidget *>(main->helpCenterWindow());
        QVERIFY(help && help->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(title(help->webView()), QStringLiteral("bridge"), 20000);

        runScript(help->webView(), "bridge.openUrl('https://example.org/guide')");
        QTRY_COMPARE(opened, QList<QUrl> { QUrl("https://example.org/guide") });

        runScript(help->webView(), "bridge.closeWindow()");
        QTRY_VERIFY(!help);
        QVERIFY(!main->helpCenterWindow());
        QMetaObject::invokeMethod(main.data(), "openHelpCenter");
        QVERIFY(main->helpCenterWindow() && main->helpCenterWindow()->isVisible());
        delete main->helpCenterWindow();
    }

    // Links of the service's own pages stay in the window and keep the bridge; links
    // elsewhere open in the system browser.
    void linksOfTheHelpPage()
    {
        HelpCenterWidget help;
        help.show();
        VunWebView *view = help.webView();
        QTRY_COMPARE_WITH_TIMEOUT(title(view), QStringLiteral("bridge"), 20000);
        const QUrl start = view->url();

        runScript(view, "document.getElementById('foreign').click()");
        QTRY_COMPARE(opened, QList<QUrl> { QUrl("http://127.0.0.1:9/elsewhere.html") });
        QCOMPARE(view->url(), start);

        runScript(view, "document.title = 'leaving'; document.getElementById('own').click()");
        QTRY_COMPARE(view->url().fileName(), QStringLiteral("second.html"));
        QTRY_COMPARE(title(view), QStringLiteral("bridge"));
    }

    // A document of any other origin in the same view is not offered the bridge.
    void foreignDocumentGetsNoBridge()
    {
        FinanceCenterWidget finance;
        VunWebView *view = finance.webView();
        QTRY_COMPARE_WITH_TIMEOUT(title(view), QStringLiteral("bridge"), 20000);
        view->setHtml(QString::fromLatin1(kPage).arg("myFinanceCenter"),
                      QUrl("http://127.0.0.1:9/"));
        QTRY_COMPARE_WITH_TIMEOUT(title(view), QStringLiteral("no bridge"), 20000);
        QVERIFY(!view->webPage()->bridgeOffered());
    }

    // Both windows are 808 pixels high, more than this screen's free area: shown, each lies
    // within that area, its title bar and close button in reach.
    void webWindowsFitTheScreen_data()
    {
        QTest::addColumn<bool>("help");
        QTest::newRow("help, centred over the main window") << true;
        QTest::newRow("finance") << false;
    }

    void webWindowsFitTheScreen()
    {
        QFETCH(bool, help);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.height() < 808, "the screen takes the window whole: the case shows nothing");
        QScopedPointer<MainWindow> main(new MainWindow);
        main->show();
        QPointer<QWidget> window;
        if (help) {
            QMetaObject::invokeMethod(main.data(), "openHelpCenter");
            window = main->helpCenterWindow();
        } else {
            window = new FinanceCenterWidget;
            window->show();
        }
        QVERIFY(window && window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->x())
                                .arg(window->y())
                                .arg(window->width())
                                .arg(window->height())));
        QVERIFY(window->findChild<VunTitleBar *>()->closeButton()->isVisible());
        delete window.data();
    }

    // The finance window's own close button only hides it: the window and its page stay
    // for the next showing.
    void financeWindowHidesOnClose()
    {
        QPointer<FinanceCenterWidget> finance = new FinanceCenterWidget;
        QPointer<VunWebView> view = finance->webView();
        finance->show();
        QVERIFY(QTest::qWaitForWindowExposed(finance));
        auto *titleBar = finance->findChild<VunTitleBar *>();
        QVERIFY(titleBar && titleBar->closeButton());
        QVERIFY(titleBar->closeButton()->isVisible());
        QTest::mouseClick(titleBar->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!finance || !finance->isVisible());
        // A deletion on close would be carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(finance, "the finance window was deleted on close");
        QVERIFY(!finance->isVisible());
        QVERIFY(view);
        delete finance.data();
    }

    // Both windows with their pages loaded: the title bar's text and glyphs drawn whole.
    void windowsAreDrawnWhole_data()
    {
        QTest::addColumn<bool>("help");
        QTest::newRow("help") << true;
        QTest::newRow("finance") << false;
    }
    void windowsAreDrawnWhole()
    {
        QFETCH(bool, help);
        QScopedPointer<QWidget> window(help ? static_cast<QWidget *>(new HelpCenterWidget)
                                            : new FinanceCenterWidget);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        VunWebView *view = window->findChild<VunWebView *>();
        QTRY_COMPARE_WITH_TIMEOUT(title(view), QStringLiteral("bridge"), 20000);
        VUN_AUDIT_WINDOW(window.data());
    }
};

VUN_TEST_MAIN(TestWebWindows)

#include "tst_webwindows.moc"
