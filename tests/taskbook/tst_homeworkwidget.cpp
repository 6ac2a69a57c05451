// The homework list page: its bridge as the service's pages reach it (and foreign documents
// do not), the escaping of its answers, the classroom hand-over, the page addresses, the
// sub-page sizes and the reload notices.
#include "corekit/vunsettings.h"
#include "homeworkpagefixture.h"
#include "homeworkwidget.h"
#include "journal.h"
#include "sharedui/imsignalobject.h"
#include "windowaudit.h"

#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>

using namespace PageFixture;

// Lets QSignalSpy keep the array of the hand-over signal in a QVariant, which classroomHandOver
// unpacks with value<QJsonArray>().
Q_DECLARE_METATYPE(QJsonArray)

namespace {

// One line of JSON text. QJsonObject keeps its keys sorted, so equal objects give equal text and
// the answers can be compared as strings. Records without quotes or backslashes can also stand
// inside a single-quoted JavaScript literal as they are.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Writes the setting straight into the ini file, after VunSettings has been released.
void setHomeworkUrl(const QString &value)
{
    VunSettings::release();
    QSettings file(VunSettings::settingsFilePath(), QSettings::IniFormat);
    // A null value removes the key, which brings back the service's own address (the "list" row of
    // pageAddresses). An empty but non-null string would be stored as a value instead.
    if (value.isNull())
        file.remove("homeworkUrl");
    else
        file.setValue("homeworkUrl", value);
    file.sync();
}

// The address given to the latest loadHtml call in the journal. The result is empty both when
// nothing was loaded and when the latest load had no address, as with the blank page that
// pageAddresses expects first.
QString lastLoad()
{
    QString address;
    for (const Journal::Entry &entry : Journal::entries())
        if (entry.call == QLatin1String("VunWebView.loadHtml"))
            address = entry.args.value(0).toString();
    return address;
}

} // namespace

class TestHomeworkWidget : public QObject
{
    Q_OBJECT

    Service service;
    HttpTestServer other; // another origin
    ListWidget lists;
    ListWidget secondLists; // a second list page beside the first

    // A list page loaded from the service, its bridge taken.
    HomeworkWidget *openList(bool inClassroom = false) { return lists.open(inClassroom); }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        // Must run before the first spy is built, because QSignalSpy looks up the parameter types
        // of its signal when it is constructed.
        qRegisterMetaType<QJsonArray>();
        QVERIFY(service.start());
        QVERIFY(other.start());
        other.setContent("/page.html", page());
        // Qt WebChannel ships its script as a resource. Serving it from the other origin lets the
        // foreign frame try the bridge without fetching anything from the service.
        QFile channelScript(":/qtwebchannel/qwebchannel.js");
        QVERIFY(channelScript.open(QIODevice::ReadOnly));
        other.setContent("/qwebchannel.js", channelScript.readAll());
        // A frame of another origin with its own copy of the channel script.
        other.setContent("/frame.html",
                         "<!DOCTYPE html><html><head><script src='/qwebchannel.js'></script>"
                         "<script>"
                         "function tell(what) { parent.postMessage(what, '*'); }"
                         "setTimeout(function () { tell('silent'); }, 3000);"
                         "try { new QWebChannel(qt.webChannelTransport, function (channel) {"
                         "  tell(channel.objects.myHomework ? 'reached' : 'empty'); });"
                         "} catch (e) { tell('no transport'); }"
                         "</script></head><body>frame</body></html>");
    }

    void init()
    {
        // Runs before each test function and each data row, so an address written by a
        // pageAddresses row does not leak into the next one.
        setHomeworkUrl(QString());
        // lastLoad reads the whole journal, so loads of earlier tests have to go.
        Journal::clear();
    }

    // The list page, loaded, as a window of its own: nothing of it drawn broken.
    void listPageIsDrawnWhole()
    {
        HomeworkWidget *widget = openList();
        // The audit looks at what is drawn, so the window has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        VUN_AUDIT_WINDOW(widget);
    }

    // The page reaches the list page's own methods; a sub page opens only for the page's
    // own service.
    void pageDrivesTheListMethods()
    {
        HomeworkWidget *widget = openList();
        VunWebView *view = widget->getWebView();
        // The request for a sub page is emitted on the shared signal hub, not on the widget, so
        // the spy sits there.
        QSignalSpy opened(ImSignalObject::instance(), &ImSignalObject::openHomeworkSubWidget);

        // A path without a host is resolved against the service, and the size text is width before
        // height: "500*400" becomes QSize(500, 400).
        eval(view, "hw.openSubWidget('/client/homework/sub/index.html?id=3', '500*400')");
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(),
                 service.url("/client/homework/sub/index.html?id=3"));
        QCOMPARE(opened.at(0).at(1).toSize(), QSize(500, 400));

        // ignoreMessage also demands the message: the test fails if the refusal is not logged. It
        // has to be set before the call that logs it.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("homework sub widget refused, foreign address"));
        eval(view,
             QString("hw.openSubWidget('%1', '500*400')").arg(other.url("/page.html").toString()));
        // An empty size falls back to 740 by 600. That size also shows that the refused call
        // emitted nothing, since its own signal would have come second and carried 500 by 400.
        eval(view, "hw.openSubWidget('/client/homework/sub/index.html', '')");
        QTRY_COMPARE(opened.count(), 2);
        QCOMPARE(opened.at(1).at(1).toSize(), QSize(740, 600));

        // The hub's notice follows on the next line, so the key must already be stored when this
        // call returns.
        QVERIFY(callBridge(view, "setReloadMainWidgetCbKey", "'reload-1'"));
        emit ImSignalObject::instance()->refreshHomework();
        QTRY_COMPARE(calls(view), (QJsonArray { QJsonArray { "reload-1" } }));
    }

    // A document of another origin in the view, or in a frame of the service's page, never
    // reaches "myHomework".
    void foreignDocumentsGetNoBridge()
    {
        HomeworkWidget *widget = openList();
        VunWebView *view = widget->getWebView();
        // The listener is installed before the frame is added, so the frame's first message cannot
        // be missed.
        eval(view,
             QString("window.addEventListener('message', function (e) {"
                     "  document.title = 'frame: ' + e.data; });"
                     "var f = document.createElement('iframe'); f.src = '%1';"
                     "document.body.appendChild(f);")
                 .arg(other.url("/frame.html").toString()));
        // The frame reports "silent" after three seconds if the channel has not answered by then,
        // so some message comes well within this limit.
        QTRY_VERIFY_WITH_TIMEOUT(view->page()->title().startsWith("frame: "), 20000);
        // The other reports all pass: "no transport" when creating the channel throws, "empty"
        // when the channel opens without the object, and "silent" when it does not open.
        QVERIFY2(view->page()->title() != "frame: reached", qPrintable(view->page()->title()));

        // Now the view's own document is replaced by a foreign one. The page finds no bridge, and
        // the widget's side must agree that none is offered.
        eval(view, QString("location.href = '%1'").arg(other.url("/page.html").toString()));
        QTRY_COMPARE_WITH_TIMEOUT(view->page()->title(), QStringLiteral("no bridge"), 20000);
        QVERIFY(!view->webPage()->bridgeOffered());
    }

    // Keys and JSON reach the page's callback exactly, whatever they hold.
    void answersReachThePageExactly_data()
    {
        QTest::addColumn<QString>("text");
        // clang-format off
        //                            text
        QTest::newRow("quote")     << QString("it's");
        QTest::newRow("backslash") << QString("a\\b\\\\");
        QTest::newRow("double")    << QString("say \"hi\"");
        QTest::newRow("lf")        << QString("one\ntwo");
        QTest::newRow("cr")        << QString("one\rtwo");
        // U+2028 and U+2029 are line terminators in JavaScript and, before ES2019, ended a string
        // literal when they stood in it unescaped.
        QTest::newRow("u2028")     << (QString("a") + QChar(0x2028) + "b");
        QTest::newRow("u2029")     << (QString("a") + QChar(0x2029) + "b");
        // Place markers of QString::arg: a key holding them would be altered if a later arg() call
        // ran over text that already contains it.
        QTest::newRow("marker")    << QString("%1 %2");
        QTest::newRow("script")    << QString("</script><script>alert(1)</script>");
        QTest::newRow("all")       << (QString("'\\\"\n\r%1</script>") + QChar(0x2028) + QChar(0x2029));
        // The zero character is joined on as a QChar because a C string literal would end there.
        // Any detour through a C string would cut the text to "a".
        QTest::newRow("nul")       << (QString("a") + QChar(0) + "b");
        // The space after \x7f is needed: a hex escape runs on over every hex digit, so it would
        // swallow the "e" of "end".
        QTest::newRow("controls")  << QString::fromUtf8("\t\x01\x1f\x7f end");
        // The four-byte sequence becomes a surrogate pair in the QString, so both halves have to
        // survive.
        QTest::newRow("emoji")     << QString::fromUtf8("\xf0\x9f\x98\x80 \xe4\xbd\x9c\xe4\xb8\x9a");
        // clang-format on
    }
    // Calls the widget's methods directly, so only the way from C++ to the page is under test. The
    // text travels as part of the key, inside a JSON value and as a whole JSON value.
    void answersReachThePageExactly()
    {
        QFETCH(QString, text);
        HomeworkWidget *widget = openList(true);
        VunWebView *view = widget->getWebView();
        QSignalSpy handed(widget, &HomeworkBaseWidget::signalOpenHomeworkImageInClassroom);

        const QString key = "k" + text;
        const QJsonArray list { QJsonObject { { "src", "v" + text }, { "path", text } } };
        widget->imgsView(compact(QJsonObject { { "index", 0 }, { "list", list } }), key);
        // The hand-over leaves the key waiting for its answer; without it the refreshImageArray
        // call below would have nothing to answer.
        QCOMPARE(handed.count(), 1);
        widget->refreshImageArray(list, false);
        widget->setReloadMainWidgetCbKey(key);
        widget->refreshHomework();

        // An image answer has two arguments, the key and the JSON as text; a reload notice has the
        // key alone. Comparing the whole list also checks the order.
        const QJsonArray expected {
            QJsonArray { key, compact(QJsonObject { { "list", list } }) },
            QJsonArray { key },
        };
        QTRY_COMPARE(calls(view), expected);
    }

    // An answer goes to the document that asked: a page that has replaced it, even one of
    // the same origin, gets nothing, neither the image answer nor the reload notice.
    void answersOnlyToTheAskingDocument()
    {
        HomeworkWidget *widget = openList(true);
        VunWebView *view = widget->getWebView();
        QSignalSpy handed(widget, &HomeworkBaseWidget::signalOpenHomeworkImageInClassroom);
        const QJsonArray list { QJsonObject { { "src", "a.png" }, { "path", "p" } } };
        const QString view1 = compact(QJsonObject { { "index", 0 }, { "list", list } });

        eval(view, QString("hw.setReloadMainWidgetCbKey('reload-old')"));
        eval(view, QString("hw.imgsView('%1', 'old')").arg(view1));
        // Both calls come from the page in order, so once the images are handed over the reload
        // key sent before them has arrived too.
        QTRY_COMPARE(handed.count(), 1);
        // A reload gives a new document at the same address, so a comparison of origin or address
        // could not tell the two apart.
        eval(view, "document.title = 'leaving'; location.reload()");
        QVERIFY(waitForBridge(view));
        widget->refreshImageArray(list, false);
        widget->refreshHomework();

        // The new document's own call is answered, and only after the ones above were sent.
        eval(view, QString("hw.imgsView('%1', 'new')").arg(view1));
        QTRY_COMPARE(handed.count(), 2);
        widget->refreshImageArray(list, false);
        QTRY_VERIFY(!calls(view).isEmpty());
        // An old answer that got through would stand before "new", as it was sent earlier, so the
        // whole list is compared and not just its last entry.
        QCOMPARE(calls(view),
                 (QJsonArray { QJsonArray { "new", compact(QJsonObject { { "list", list } }) } }));
    }

    // In a classroom the host gets the images; its result answers the key handed over.
    void classroomHandOver()
    {
        HomeworkWidget *widget = openList(true);
        VunWebView *view = widget->getWebView();
        QSignalSpy handed(widget, &HomeworkBaseWidget::signalOpenHomeworkImageInClassroom);
        const QJsonObject record { { "path", "p" }, { "src", "a.png" }, { "src_source", "a.png" } };

        eval(view, QString("hw.imgEdit('%1', 'edit-key')").arg(compact(record)));
        QTRY_COMPARE(handed.count(), 1);
        QCOMPARE(handed.at(0).at(0).value<QJsonArray>(), QJsonArray { record });
        // imgEdit wraps its single record in an array, passes -1 as the index and allows editing.
        QCOMPARE(handed.at(0).at(1).toInt(), -1);
        QCOMPARE(handed.at(0).at(2).toBool(), true);
        // An empty array handed back with true reaches the page as "{}", without a "list" member.
        widget->refreshImageArray(QJsonArray(), true);
        QTRY_COMPARE(calls(view), (QJsonArray { QJsonArray { "edit-key", "{}" } }));

        // A view: editing only with "edit"; an index outside the list starts at 0; an empty
        // list hands nothing over.
        const QJsonArray two { record, record };
        eval(view,
             QString("hw.imgsView('%1', 'view-key')")
                 .arg(compact(
                     { { "index", 7 }, { "actions", QJsonArray { "share" } }, { "list", two } })));
        // Index 7 lies outside a list of two and becomes 0; "share" alone does not allow editing.
        QTRY_COMPARE(handed.count(), 2);
        QCOMPARE(handed.at(1).at(1).toInt(), 0);
        QCOMPARE(handed.at(1).at(2).toBool(), false);
        eval(view,
             QString("hw.imgsView('%1', 'view-key-2')")
                 .arg(compact(
                     { { "index", -3 }, { "actions", QJsonArray { "edit" } }, { "list", two } })));
        // A negative index becomes 0 as well, and "edit" among the actions turns editing on.
        QTRY_COMPARE(handed.count(), 3);
        QCOMPARE(handed.at(2).at(1).toInt(), 0);
        QCOMPARE(handed.at(2).at(2).toBool(), true);
        QTest::ignoreMessage(QtInfoMsg, "homework images view without images");
        QVERIFY(callBridge(view, "imgsView", "'{\"index\": 0, \"list\": []}', 'empty-key'"));
        QCOMPARE(handed.count(), 3);
        // The list page is the only top-level window: in a classroom no viewer of its own is
        // opened.
        QVERIFY(QApplication::topLevelWidgets().size() == 1);

        widget->refreshImageArray(two, false);
        // The result answers the latest hand-over. "view-key" was replaced by "view-key-2" and
        // gets nothing, and the empty list did not take the key over either, so two calls stand in
        // the page: "edit-key" and "view-key-2".
        QTRY_COMPARE(calls(view).size(), 2);
        QCOMPARE(calls(view).at(1), (QJsonArray { "view-key-2", compact({ { "list", two } }) }));
    }

    void pageAddresses_data()
    {
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("homeworkUrl");
        QTest::addColumn<QString>("expected"); // "B" stands for the server's base address
        // clang-format off
        //                                classroom  detail     role          homeworkUrl                 expected
        QTest::newRow("list")           << false  << false  << "student"  << QString()                 << "B/client/homework/index_im.html?courseId=12&role=student";
        // The classroom has a list page of its own, index_room.html. The details use index_im.html
        // in both cases, as the rows with classroom and detail both true show.
        QTest::newRow("list classroom") << true   << false  << "student"  << QString()                 << "B/client/homework/index_room.html?courseId=12&role=student";
        // The setting replaces the base address together with its /client/homework path. Nothing
        // has to answer there, as only the address of the load is compared.
        QTest::newRow("list setting")   << false  << false  << "student"  << "http://127.0.0.1:9/hw"   << "http://127.0.0.1:9/hw/index_im.html?courseId=12&role=student";
        QTest::newRow("detail student") << false  << true   << "student"  << QString()                 << "B/client/homework/index_im.html?&role=student&courseId=12" "#/student_homeworkDetail?homeworkId=34&isDetailToList=true";
        QTest::newRow("detail teacher") << false  << true   << "teacher"  << QString()                 << "B/client/homework/index_im.html?&role=teacher&courseId=12" "#/teacher_homeworkDetail?homeworkId=34&isDetailToList=true";
        // A manager gets the teacher's detail page, while the role in the query stays "manager".
        QTest::newRow("detail manager") << true   << true   << "manager"  << QString()                 << "B/client/homework/index_im.html?&role=manager&courseId=12" "#/teacher_homeworkDetail?homeworkId=34&isDetailToList=true";
        // The role is compared with its case: "Teacher" is not "teacher" and gets the student's
        // page.
        QTest::newRow("detail Teacher") << false  << true   << "Teacher"  << QString()                 << "B/client/homework/index_im.html?&role=Teacher&courseId=12" "#/student_homeworkDetail?homeworkId=34&isDetailToList=true";
        QTest::newRow("detail setting") << true   << true   << "student"  << "http://127.0.0.1:9/hw"   << "http://127.0.0.1:9/hw/index_im.html?&role=student&courseId=12" "#/student_homeworkDetail?homeworkId=34&isDetailToList=true";
        // clang-format on
    }
    void pageAddresses()
    {
        QFETCH(bool, classroom);
        QFETCH(bool, detail);
        QFETCH(QString, role);
        QFETCH(QString, homeworkUrl);
        QFETCH(QString, expected);
        // Written before the widget exists, so the address is in place whenever the widget reads
        // it.
        setHomeworkUrl(homeworkUrl);
        // Only the leading "B" is replaced. The base loses its closing slash because the rest of
        // the expected address begins with one.
        expected.replace(QRegularExpression("^B"), service.url("/").chopped(1));

        HomeworkWidget widget;
        widget.setIsInClassroom(classroom);
        const QString log = detail ? "===homework list item print:" : "---homework list print:";
        // The log line is required in exactly this form; the inner quotes are those QDebug puts
        // around a QString.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(log + " \"" + expected + "\""));
        if (detail)
            widget.loadHomeworkListItemUrl("12", role, "34");
        else
            widget.loadHomeworkListUrl("12", role);
        // The blank page comes first; the address follows it.
        QVERIFY(lastLoad().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(lastLoad(), QUrl::fromUserInput(expected).toString(), 20000);
    }

    void subWidgetSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QSize>("expected"); // invalid: the screen's available size
        // clang-format off
        //                          size           expected
        QTest::newRow("empty")   << ""            << QSize(740, 600);
        QTest::newRow("zero h")  << "800*0"       << QSize(800, 0);
        // Without a star the text is no size at all, so even the valid 740 is dropped for the
        // default.
        QTest::newRow("no star") << "740"         << QSize(740, 600);
        // A negative number and a part that is no number each become 0, and the default is not
        // used.
        QTest::newRow("bad")     << "-5*x"        << QSize(0, 0);
        // Each side is cut to the screen, whose size is known only at run time; the invalid QSize
        // marks the row until the test fills it in.
        QTest::newRow("huge")    << "99999*99999" << QSize(-1, -1);
        // Parts after the second are ignored.
        QTest::newRow("three")   << "300*200*9"   << QSize(300, 200);
        // clang-format on
    }
    void subWidgetSizes()
    {
        QFETCH(QString, size);
        QFETCH(QSize, expected);
        HomeworkWidget widget;
        if (!expected.isValid())
            expected = widget.screen()->availableSize();
        QCOMPARE(HomeworkWidget::subWidgetSize(size, widget.screen()->availableSize()), expected);
    }

    // Every list page gets the hub's notice; only one whose page set a key answers.
    void reloadNoticesOnlyWithAKey()
    {
        HomeworkWidget *first = openList();
        HomeworkWidget *second = secondLists.open();
        QVERIFY(callBridge(first->getWebView(), "setReloadMainWidgetCbKey", "'first'"));
        // Sent twice because the key is not used up: both notices must reach the first page.
        emit ImSignalObject::instance()->refreshHomework();
        emit ImSignalObject::instance()->refreshHomework();
        QTRY_COMPARE(calls(first->getWebView()).size(), 2);
        QCOMPARE(calls(first->getWebView()).at(1), QJsonArray { "first" });
        QCOMPARE(calls(second->getWebView()), QJsonArray());
    }
};

// The class with Q_OBJECT lives in this source file, so its generated meta-object code has to be
// included after it.
VUN_TEST_MAIN(TestHomeworkWidget)
#include "tst_homeworkwidget.moc"
