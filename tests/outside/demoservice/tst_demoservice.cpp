// The demo service served by nginx with run-client's own server directives: the help and
// finance pages in the client's own help and finance windows (same-origin pages reach their
// bridge and close the window through it; the same pages from another origin find no
// bridge), and the homework upload's answer as the web gateway receives it.

#include "enginecore/coreenginecontrol.h"
#include "nginxserver.h"
#include "pages/financecenterwidget.h"
#include "pages/helpcenterwidget.h"
#include "testenv.h"
#include "webgateway.h"
#include "widgetkit.h"
#include "widgetkit/vunwebview.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

using VunEngine::CoreEngineControl;

namespace {

// The server block's directives as run-client gives them.
const QStringList kTypes = {
    QStringLiteral("include \"%1\";").arg(DEMO_SERVICE_CONF),
};

// The value of a script in the view's page, once it has answered.
QVariant evaluate(VunWebView *view, const QString &script)
{
    auto answer = std::make_shared<QVariant>();
    auto answered = std::make_shared<bool>(false);
    view->page()->runJavaScript(script, [answer, answered](const QVariant &value) {
        *answer = value;
        *answered = true;
    });
    if (!QTest::qWaitFor([&] { return *answered; }, 10000))
        return QVariant();
    return *answer;
}

// What the page's script found: "connected", "none", or nothing before it ran.
QString bridgeState(VunWebView *view)
{
    return evaluate(view, "document.documentElement.getAttribute('data-bridge-state') || ''")
        .toString();
}

} // namespace

class TestDemoService : public QObject
{
    Q_OBJECT

    NginxServer service;
    NginxServer elsewhere; // the same pages from another origin

private slots:
    void initTestCase()
    {
        QVERIFY2(service.start(DEMO_SERVICE_ROOT, kTypes), qPrintable(service.errorString()));
        QVERIFY2(elsewhere.start(DEMO_SERVICE_ROOT, kTypes), qPrintable(elsewhere.errorString()));
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::setServerUrl(service.url("").toString());
    }

    // The help page loads from the service, shows its text, reaches "myHelpCenter", and its
    // Close button deletes the window through the bridge.
    void helpPageClosesItsWindow()
    {
        QPointer<HelpCenterWidget> help = new HelpCenterWidget;
        help->show();
        VunWebView *view = help->webView();
        QTRY_COMPARE_WITH_TIMEOUT(bridgeState(view), QStringLiteral("connected"), 20000);
        QCOMPARE(view->url(), service.url("/client/pages/notice/index.html"));
        QCOMPARE(evaluate(view, "document.getElementById('helpTitle').textContent").toString(),
                 QStringLiteral("Help Center"));
        QVERIFY(evaluate(view, "document.body.innerText").toString().contains("Offline demo"));
        QVERIFY(service.accessLog().contains("GET /client/pages/notice/index.html 200"));

        evaluate(view, "document.getElementById('closeButton').click()");
        QTRY_VERIFY_WITH_TIMEOUT(!help, 10000);
    }

    // The finance page reaches "myFinanceCenter"; its Close button only hides the window.
    void financePageHidesItsWindow()
    {
        FinanceCenterWidget finance;
        finance.show();
        VunWebView *view = finance.webView();
        QTRY_COMPARE_WITH_TIMEOUT(bridgeState(view), QStringLiteral("connected"), 20000);
        QCOMPARE(view->url(), service.url("/client/financial/index.html"));
        evaluate(view, "document.getElementById('closeButton').click()");
        QTRY_VERIFY_WITH_TIMEOUT(!finance.isVisible(), 10000);
    }

    // Every upload is answered as a success that names a new image; the gateway hands the
    // answer on as it came. The form is dropped, large or small.
    void uploadIsAnsweredWithANewImage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString small = dir.filePath("small.png");
        const QString large = dir.filePath("large.jpg");
        for (const auto &[path, size] :
             { std::make_pair(small, 64), std::make_pair(large, 24 << 20) }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'x'));
        }

        auto *engine = VunEngine::WebProxyEngine::createInstance(this);
        QSignalSpy answers(engine, &VunEngine::WebProxyEngine::uploadHomeworkImageFinished);
        QStringList names;
        for (const QString &path : { small, small, large }) {
            answers.clear();
            engine->requestUploadHomeworkImage(path, QString());
            QVERIFY(answers.wait(20000));
            const QJsonObject reply = answers.at(0).at(0).toJsonObject();
            QCOMPARE(answers.at(0).at(1).toInt(), 0); // no network error
            QCOMPARE(answers.at(0).at(2).toInt(), 1); // the service's success
            const QJsonObject image = reply.value("image").toObject();
            for (const char *key : { "Path", "Src", "Qal", "Lpic", "Mpic", "Spic" })
                QVERIFY2(!image.value(key).toString().isEmpty(), key);
            names.append(image.value("Src").toString());
        }
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        for (const QString &name : names)
            QVERIFY2(QRegularExpression("^[0-9a-f]{32}\\.png$").match(name).hasMatch(),
                     qPrintable(name));
        delete engine;

        // Only the upload's form is answered so.
        QNetworkAccessManager network;
        QNetworkReply *get = network.get(QNetworkRequest(service.url("/homework/upload")));
        QTRY_VERIFY_WITH_TIMEOUT(get->isFinished(), 10000);
        QCOMPARE(get->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 405);
        delete get;
    }

    // The homework sub page lists the images it attached, as the list page does: the
    // client's answer to its upload is shown, not only counted in the log.
    void subPageListsItsImages()
    {
        VunWebView view;
        view.resize(600, 420);
        view.show();
        view.load(service.url("/client/homework/sub/index.html"));
        QTRY_COMPARE_WITH_TIMEOUT(bridgeState(&view), QStringLiteral("none"), 20000);
        evaluate(&view,
                 "vunClientAPI.callback('upload', JSON.stringify({ list: [ "
                 "{ src: 'first.png', path: 'demo' }, { src: 'second.png', path: 'demo' } "
                 "] }))");
        const QString shown
            = evaluate(&view, "(document.getElementById('images') || {}).textContent || ''")
                  .toString();
        QVERIFY2(shown.contains("first.png") && shown.contains("second.png"), qPrintable(shown));
        QVERIFY(evaluate(&view, "document.getElementById('status').textContent")
                    .toString()
                    .contains("Uploaded 2 image(s)."));
    }

    // The same help page served from another origin, reached by the page's own navigation,
    // is offered no bridge; its buttons stay disabled.
    void foreignPageFindsNoBridge()
    {
        HelpCenterWidget help;
        help.show();
        VunWebView *view = help.webView();
        QTRY_COMPARE_WITH_TIMEOUT(bridgeState(view), QStringLiteral("connected"), 20000);

        const QUrl foreign = elsewhere.url("/client/pages/notice/index.html");
        evaluate(view, QStringLiteral("location.href = '%1'").arg(foreign.toString()));
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), foreign, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(bridgeState(view), QStringLiteral("none"), 20000);
        QVERIFY(!view->webPage()->bridgeOffered());
        QCOMPARE(evaluate(view, "document.getElementById('closeButton').disabled"), QVariant(true));
        QVERIFY(help.isVisible());
    }
};

VUN_TEST_MAIN(TestDemoService)

#include "tst_demoservice.moc"
