// The page bridges of every kind (help window, cloud disk, homework list) against a document
// of another origin in their view: it starts a navigation to the trusted origin that never
// commits (an empty answer, an attachment, a stopped load, an answer still pending), or it
// arrives through a redirect from the trusted origin, and then opens a web channel of its
// own. It must find no bridge object, and no call may reach the widget behind the bridge.

#include "enginecore/coreenginecontrol.h"
#include "homeworkwidget.h"
#include "httptestserver.h"
#include "pages/helpcenterwidget.h"
#include "pages/imclouddiskwidget.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit/vunwebbridge.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using VunEngine::CoreEngineControl;

namespace {

// Kind selects the widget under test. Way selects how the trusted origin becomes involved while
// the foreign document is shown: the first four start a navigation that does not replace the
// document, and Redirect is how the document arrives.
enum class Kind { Help, Cloud, Homework };
enum class Way { NoContent, Attachment, Stopped, Pending, Redirect };

// A trusted page: finds its bridge object and says so in the title.
QByteArray trustedPage(const QByteArray &bridge)
{
    // The title is set only once the channel has answered, so a test that waits for "bridge" knows
    // that the trusted document really reached its object.
    return "<!DOCTYPE html><html><head><script>"
           "new QWebChannel(qt.webChannelTransport, function (channel) {"
           "  document.title = channel.objects."
        + bridge
        + " ? 'bridge' : 'no bridge'; });"
          "</script></head><body>trusted</body></html>";
}

// The foreign document. grab() opens a channel, calls the bridge object if it has one, and
// then opens a second channel whose answer proves that the host has handled the calls before
// it: the title then names the objects the first channel found.
QByteArray foreignPage(const QByteArray &bridge, const QByteArray &call)
{
    // Names starting with "__vun" are left out, so a document that found nothing ends with exactly
    // "grabbed:", while one that found the homework bridge would end with "grabbed:myHomework".
    return "<!DOCTYPE html><html><head><script>"
           "function grab() {"
           "  new QWebChannel(qt.webChannelTransport, function (channel) {"
           "    var names = Object.keys(channel.objects).filter(function (n) {"
           "      return n.indexOf('__vun') !== 0; });"
           "    var b = channel.objects."
        + bridge
        + ";"
          "    if (b) { "
        + call
        + " }"
          "    new QWebChannel(qt.webChannelTransport, function () {"
          "      document.title = 'grabbed:' + names.join(','); });"
          "  });"
          "}"
          "</script></head><body>foreign</body></html>";
}

QVariant eval(VunWebView *view, const QString &script)
{
    // The callback holds its own references to both values, because it may still run after the
    // wait has timed out and this function has returned. After a time-out the result is an invalid
    // QVariant, which reads as an empty string.
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    view->page()->runJavaScript(script, [result, done](const QVariant &value) {
        *result = value;
        *done = true;
    });
    if (!QTest::qWaitFor([done] { return *done; }, 10000))
        qWarning("script did not end: %s", qPrintable(script));
    return *result;
}

} // namespace

// QFETCH and addColumn carry the enums through QVariant, which needs them declared as metatypes.
// The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Way)

class TestBridgeTrust : public QObject
{
    Q_OBJECT

    HttpTestServer trusted;
    // The two servers listen on different ports, and the port is part of an origin, so their
    // documents are foreign to each other.
    HttpTestServer foreign;
    // Addresses that would have gone to the desktop's browser; for the help window they are the
    // calls that got through.
    QList<QUrl> opened;

    // One bridge of one kind in its widget, and what counts as a call reaching the widget.
    struct Subject
    {
        // Owns the view and the bridge object, so view and callDirectly may be used only while
        // this widget lives.
        std::unique_ptr<QWidget> widget;
        VunWebView *view = nullptr;
        QByteArray bridge;
        QByteArray call; // the foreign document's call, on `b`
        std::function<int()> reached; // calls the widget has seen
        std::function<void()> callDirectly; // a call of the bridge object from the client side
    };

    // Builds the widget and attaches its counters before any page has loaded. The pages exist only
    // on the server that initTestCase sets up.
    Subject make(Kind kind)
    {
        Subject s;
        switch (kind) {
        case Kind::Help: {
            auto *help = new HelpCenterWidget;
            s.widget.reset(help);
            s.view = help->webView();
            s.bridge = "myHelpCenter";
            s.call = "b.openUrl('https://example.org/taken');";
            s.reached = [this] { return opened.size(); };
            break;
        }
        case Kind::Cloud: {
            auto *disk = new ImCloudDiskWidget;
            s.widget.reset(disk);
            s.view = disk->view();
            s.bridge = "myCloudDiskWindow";
            s.call = "b.downloadFile('1', 'files/a.txt', 'a.txt', ''); b.shareFile('{}');";
            // The spies are shared because std::function needs a copyable lambda and QSignalSpy
            // cannot be copied; this way they live as long as the counter does.
            auto downloads
                = std::make_shared<QSignalSpy>(disk, &ImCloudDiskWidget::signalDownloadFile);
            auto shares = std::make_shared<QSignalSpy>(disk, &ImCloudDiskWidget::signalShareFile);
            s.reached = [downloads, shares] { return downloads->count() + shares->count(); };
            // Type 1 matches the page registered as "/clouddisk/index.html?type=1"; the query is
            // part of the registered path.
            disk->setCloudDiskType(CLOUD_DISK_TYPE(1));
            break;
        }
        case Kind::Homework: {
            auto *homework = new HomeworkWidget;
            s.widget.reset(homework);
            s.view = homework->getWebView();
            s.bridge = "myHomework";
            s.call = "b.openSubWidget('/client/homework/sub/index.html', '400*300');";
            // The homework bridge reports through the shared signal object, not through its
            // widget, so the spy watches that object.
            auto subPages = std::make_shared<QSignalSpy>(ImSignalObject::instance(),
                                                         &ImSignalObject::openHomeworkSubWidget);
            s.reached = [subPages] { return subPages->count(); };
            homework->loadHomeworkListUrl("12", "student");
            break;
        }
        }
        QObject *object = nullptr;
        for (QObject *child : s.widget->findChildren<VunWebBridge *>())
            object = child;
        const QString text = QStringLiteral("https://example.org/x");
        // Invoking by name enters the bridge without the page or a web channel. The captures are
        // copies because the lambda outlives make().
        s.callDirectly = [object, kind, text] {
            if (kind == Kind::Help)
                QMetaObject::invokeMethod(object, "openUrl", Q_ARG(QString, text));
            else if (kind == Kind::Cloud)
                QMetaObject::invokeMethod(object, "shareFile", Q_ARG(QString, text));
            else
                QMetaObject::invokeMethod(object, "openSubWidget", Q_ARG(QString, text),
                                          Q_ARG(QString, QStringLiteral("400*300")));
        };
        return s;
    }

    // With ways there are 3 x 5 = 15 rows, named like "cloud stop". Without them there are 3, and
    // the way column holds a filler that the test does not fetch.
    static void addRows(bool withWays)
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Way>("way");
        const QList<QPair<const char *, Kind>> kinds
            = { { "help", Kind::Help }, { "cloud", Kind::Cloud }, { "homework", Kind::Homework } };
        const QList<QPair<const char *, Way>> ways = { { "204", Way::NoContent },
                                                       { "attachment", Way::Attachment },
                                                       { "stop", Way::Stopped },
                                                       { "pending", Way::Pending },
                                                       { "redirect", Way::Redirect } };
        for (const auto &kind : kinds) {
            if (!withWays) {
                QTest::newRow(kind.first) << kind.second << Way::NoContent;
                continue;
            }
            for (const auto &way : ways)
                QTest::newRow(QByteArray(kind.first).append(' ').append(way.first).constData())
                    << kind.second << way.second;
        }
    }

    // Waits until the server has been asked for `path`.
    bool asked(const QString &path)
    {
        return QTest::qWaitFor([&] { return !trusted.requests("GET", path).isEmpty(); }, 20000);
    }

public slots:
    // Has to be a slot: QDesktopServices invokes the handler by its name.
    void openInBrowser(const QUrl &url) { opened << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(trusted.start());
        QVERIFY(foreign.start());
        QString base = trusted.url("/").toString();
        base.chop(1);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::setServerUrl(base);
        // Both schemes are caught: the test servers use http, while the help window's foreign call
        // asks for an https address.
        QDesktopServices::setUrlHandler("http", this, "openInBrowser");
        QDesktopServices::setUrlHandler("https", this, "openInBrowser");

        HttpTestServer::Resource html;
        html.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        html.content = trustedPage("myHelpCenter");
        trusted.setResource("/client/pages/notice/index.html", html);
        html.content = trustedPage("myCloudDiskWindow");
        trusted.setResource("/clouddisk/index.html?type=1", html);
        html.content = trustedPage("myHomework");
        trusted.setResource("/client/homework/index_im.html?courseId=12&role=student", html);

        HttpTestServer::Resource empty;
        // A 204 answer has no document, so the browser keeps showing the current one.
        empty.status = 204;
        trusted.setResource("/empty", empty);
        HttpTestServer::Resource attachment;
        attachment.content = "a file";
        attachment.headers = { { "Content-Type", "application/octet-stream" },
                               { "Content-Disposition", "attachment; filename=\"a.bin\"" } };
        trusted.setResource("/attachment", attachment);
        HttpTestServer::Resource hang;
        // The answer is held back, which serves both the stopped and the pending navigation.
        hang.hold = true;
        trusted.setResource("/slow", hang);
    }

    void init()
    {
        // Both records outlive a row. A "/empty" request left from "help 204" would satisfy
        // asked() in "cloud 204" before its own navigation had started, and old addresses would
        // count as reached calls.
        opened.clear();
        trusted.clearRequests();
    }

    void foreignDocumentGetsNothing_data() { addRows(true); }
    void foreignDocumentGetsNothing()
    {
        QFETCH(Kind, kind);
        QFETCH(Way, way);
        Subject s = make(kind);
        s.widget->show();
        // The trusted page must have its bridge first; otherwise finding none later would prove
        // nothing.
        QTRY_COMPARE_WITH_TIMEOUT(s.view->page()->title(), QStringLiteral("bridge"), 20000);

        HttpTestServer::Resource html;
        html.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        html.content = foreignPage(s.bridge, s.call);
        foreign.setResource("/attack.html", html);
        const QUrl attack = foreign.url("/attack.html");
        if (way == Way::Redirect) {
            HttpTestServer::Resource away;
            away.status = 302;
            away.location = attack.toEncoded();
            trusted.setResource("/away", away);
            eval(s.view,
                 QStringLiteral("location.href = '%1'").arg(trusted.url("/away").toString()));
        } else {
            eval(s.view, QStringLiteral("location.href = '%1'").arg(attack.toString()));
        }
        // The foreign page sets no title until grab() runs, so the title falls back to the address
        // without its scheme, such as "host:4001/attack.html". Seeing it shows that the foreign
        // document has replaced the trusted one.
        QTRY_COMPARE_WITH_TIMEOUT(
            s.view->page()->title(),
            attack.host() + ':' + QString::number(attack.port()) + attack.path(), 20000);
        // The title can change before the document's script has run, so grab() is awaited
        // separately.
        QTRY_COMPARE(eval(s.view, "typeof grab").toString(), QStringLiteral("function"));
        QVERIFY(!s.view->webPage()->bridgeOffered());

        // The navigation to the trusted origin that leaves the foreign document in place.
        const QString path = way == Way::NoContent ? "/empty"
            : way == Way::Attachment               ? "/attachment"
                                                   : "/slow";
        if (way != Way::Redirect) {
            eval(s.view, QStringLiteral("location.href = '%1'").arg(trusted.url(path).toString()));
            // The request's arrival shows that the navigation is under way; grabbing or stopping
            // earlier could miss the state this row is about.
            QVERIFY(asked(path));
            if (way == Way::Stopped)
                eval(s.view, "window.stop()");
        }
        eval(s.view, "grab()");
        QTRY_VERIFY_WITH_TIMEOUT(s.view->page()->title().startsWith("grabbed:"), 20000);
        QCOMPARE(s.view->page()->title(), QStringLiteral("grabbed:"));
        // The origin is read after the grab to show that the foreign document was still in place,
        // so the empty result belongs to it and not to a trusted page.
        QCOMPARE(eval(s.view, "location.origin").toString(),
                 QStringLiteral("http://%1:%2").arg(attack.host()).arg(attack.port()));
        // Delivers calls still queued for objects on this side, so a late one is counted before
        // the comparison.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.reached(), 0);
        QVERIFY(!s.view->webPage()->bridgeOffered());
    }

    // Should a call reach a bridge object while another document is shown, the bridge drops
    // it with a log line.
    void bridgeCallsCheckTheDocument_data() { addRows(false); }
    // Covers the bridge's own check: the call comes from the client side, so withholding the
    // object from the page's channel cannot be what stops it.
    void bridgeCallsCheckTheDocument()
    {
        QFETCH(Kind, kind);
        Subject s = make(kind);
        s.widget->show();
        QTRY_COMPARE_WITH_TIMEOUT(s.view->page()->title(), QStringLiteral("bridge"), 20000);
        HttpTestServer::Resource html;
        html.content = foreignPage(s.bridge, s.call);
        foreign.setResource("/attack.html", html);
        eval(s.view,
             QStringLiteral("location.href = '%1'").arg(foreign.url("/attack.html").toString()));
        QTRY_COMPARE(eval(s.view, "typeof grab").toString(), QStringLiteral("function"));

        // Must come before the call. QtTest fails the row if the expected line never appears, so a
        // count of 0 cannot pass merely because nothing was invoked. The pattern leaves the method
        // name open, as it differs by kind.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^web bridge call \\w+ dropped: the document is "
                                                "not of the trusted origin"));
        s.callDirectly();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.reached(), 0);
    }
};

VUN_TEST_MAIN(TestBridgeTrust)

#include "tst_bridgetrust.moc"
