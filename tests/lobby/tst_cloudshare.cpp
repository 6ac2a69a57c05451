// Sharing a cloud-disk file into chats: the share description, the recipients chosen in the
// picker and the muted groups decide which cloud-file messages reach the chat engine, always
// from the GUI thread.
#include "enginecore.h"
#include "journal.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/sharecloudfiledialog.h"
#include "peopleengine.h"
#include "sharedui.h"
#include "talkengine.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using VunEngine::ClusterID;
using VunEngine::ClusterInfo;
using VunEngine::ContactsEngine;
using VunEngine::CoreEngineControl;

// QTest data columns keep their values by meta-type, so the list type is declared here for
// addColumn and QFETCH to carry the recipients.
Q_DECLARE_METATYPE(QList<ClusterID>)

namespace {

// The signed-in user's id. The muted flags are set for this user and the expected bodies name it
// as shareUid, so all of them have to use the same number.
const quint64 kUid = 7001;

// The second number shows up in the expected calls: person(11) is written "11:1" and group(23) is
// written "23:0".
ClusterID person(quint64 id)
{
    return ClusterID(id, 1);
}
ClusterID group(quint64 id)
{
    return ClusterID(id, 0);
}
// A chat known only by its number. The share has to find the real record first: lookUp(31) is
// expected to be sent to as "31:1", never as "31:99".
ClusterID lookUp(quint64 id)
{
    return ClusterID(id, 99);
}

// Muting is stored per user, so the flag is set for kUid and would have no bearing on another
// account.
QSharedPointer<ClusterInfo> record(const ClusterID &id, const QString &name, bool muted = false)
{
    auto info = QSharedPointer<ClusterInfo>::create(id, name);
    info->setMute(kUid, muted);
    return info;
}

// The chat engine's calls, as "file <to> <body>" and "image <to,...> <body> <thumbnail>".
QStringList chatCalls()
{
    // Calls stay in journal order, so comparing this list checks the order of sending as well as
    // the content. Other journal entries are passed over.
    QStringList calls;
    for (const Journal::Entry &e : Journal::entries()) {
        if (e.call == "ChatEngine.sendCloudFile")
            calls << QString("file %1 %2").arg(e.args.at(0).toString(), e.args.at(2).toString());
        else if (e.call == "ChatEngine.sendCloudImage")
            calls << QString("image %1 %2 %3")
                         .arg(e.args.at(0).toStringList().join(','), e.args.at(2).toString(),
                              e.args.at(4).toString());
    }
    return calls;
}

// The raw entries of both kinds of send, for tests that need arguments chatCalls() leaves out: the
// extra at index 3 and the sending thread in last place.
QList<Journal::Entry> sends()
{
    QList<Journal::Entry> found;
    for (const Journal::Entry &e : Journal::entries()) {
        if (e.call.startsWith("ChatEngine.sendCloud"))
            found << e;
    }
    return found;
}

// Bodies are compared as text, so the key order matters: the keys stand in alphabetical order, as
// QJsonObject writes them. The size is a string of digits, not a JSON number.
QString fileBody(const QString &name, const QString &size, const QString &shareId = "s1")
{
    return QString(R"({"fileName":"%1","fileSize":"%2","shareId":"%3","shareUid":"%4"})")
        .arg(name, size, shareId)
        .arg(kUid);
}

// A picture's body carries neither name nor size; its thumbnail travels as a separate argument of
// the call.
QString imageBody()
{
    return QString(R"({"shareId":"s1","shareUid":"%1"})").arg(kUid);
}

} // namespace

class TestCloudShare : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImCloudDiskTabWidget> tab;
    // Texts of the message boxes raised since init(), added by the answerer set in initTestCase().
    QStringList warnings;
    // The picker's answer: these recipients and OK, or Cancel when `cancel` is set.
    QList<ClusterID> choice;
    bool cancel = false;
    int pickersShown = 0;

    // Arms the answer before the share starts. The timer can fire only when an event loop runs,
    // and that happens while shareFile waits for the picker.
    void answerPicker()
    {
        // With the test object as context, a pending shot is dropped if that object is destroyed.
        QTimer::singleShot(0, this, [this] {
            ShareCloudFileDialog *content = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *frame = qobject_cast<VunDialog *>(top);
                if (frame && frame->isVisible())
                    content = qobject_cast<ShareCloudFileDialog *>(frame->content());
            }
            // The picker may not be up yet on this turn, so the search is queued again rather than
            // looping here, which would keep the picker from appearing. It repeats until a picker
            // is found, so tests that expect none call shareFile directly.
            if (!content) {
                answerPicker();
                return;
            }
            ++pickersShown;
            // The choice is set even when Cancel follows, so a cancelled share has recipients it
            // must drop.
            content->contactsWidget()->setSelectedContacts(choice);
            if (cancel)
                content->contactsWidget()->cancelButton()->click();
            else
                content->contactsWidget()->okButton()->click();
        });
    }

    // Caller and page live on one thread, so the invocation runs directly and returns only after
    // the picker has been answered. Tests can check immediate sends on the next line.
    void share(const QString &description)
    {
        answerPicker();
        QMetaObject::invokeMethod(tab.get(), "shareFile", Q_ARG(QString, description));
    }

private slots:
    void initTestCase()
    {
        auto user = CoreEngineControl::demoUser("teacher");
        user.uid = kUid;
        CoreEngineControl::signIn(user);
        // The disks' pages are not looked at here; nothing leaves the machine.
        CoreEngineControl::setServerUrl("http://127.0.0.1:9");
        // Answers each box with OK and keeps its text. It stays installed for all tests here, so
        // init() empties the list between them.
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            warnings << box->text();
            return int(VunMessageBox::Ok);
        });
    }

    void init()
    {
        // The contacts are rebuilt before every data row, because some tests add fetchable records
        // that must not reach the next one.
        ContactsEngine *contacts = ContactsEngine::instance();
        contacts->clearClusterInfos();
        contacts->addClusterInfo(record(person(11), "Ann"));
        // Groups 21 and 22 are the muted ones; their names A and B reappear in the expected
        // warning.
        contacts->addClusterInfo(record(group(21), "A", true));
        contacts->addClusterInfo(record(group(22), "B", true));
        contacts->addClusterInfo(record(group(23), "C"));
        contacts->addClusterInfo(record(group(24), "D", false));
        contacts->addClusterInfo(record(person(31), "Known"));
        // Chats the picker offers that are looked up by their number.
        contacts->addClusterInfo(record(lookUp(31), "Known by number"));
        // Of the numbers 31 to 34, only 31 also has a full record from the start. Tests make 32
        // and 34 fetchable when they need them, and 33 stays unresolvable.
        contacts->addClusterInfo(record(lookUp(32), "Fetched by number"));
        contacts->addClusterInfo(record(lookUp(33), "Unknown by number"));
        contacts->addClusterInfo(record(lookUp(34), "Fetched too by number"));
        tab.reset(new ImCloudDiskTabWidget);
        // Cleared after the page is built, so that calls made by its construction do not count as
        // part of a share.
        Journal::clear();
        warnings.clear();
        choice.clear();
        cancel = false;
        pickersShown = 0;
    }

    // Harmless for tests that have already dropped the page: resetting an empty pointer does
    // nothing.
    void cleanup() { tab.reset(); }

    void shareToChats_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QList<ClusterID>>("recipients");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("warning");

        const QString notes
            = R"({"shareId":"s1","fileName":"notes","fileExtension":"txt","fileSize":3,"addtime":5})";
        const QString photo
            = R"({"shareId":"s1","fileName":"photo","fileExtension":"png","fileSize":9,"thumbnail":"T"})";
        // The description's size counts units of 1024 and the message's counts single ones: 3
        // becomes 3 * 1024 = 3072.
        const QString notesBody = fileBody("notes.txt", "3072");
        // One warning names both muted groups, joined by the literal word "comma". The text is the
        // same whether or not another recipient still gets the file.
        const QString muted = "AcommaB is muted, please unmute retry";
        // clang-format off
        //                            description  recipients                                   chat-engine calls                                                  warning
        QTest::newRow("file")          << notes                                                                                     << QList<ClusterID>{person(11), group(23)}           << QStringList{"file 11:1 " + notesBody, "file 23:0 " + notesBody} << "";
        // A picture goes to all recipients in one call, whereas the file above takes one call per
        // recipient.
        QTest::newRow("image")         << photo                                                                                     << QList<ClusterID>{person(11), group(23)}           << QStringList{"image 11:1,23:0 " + imageBody() + " T"}            << "";
        // Muted groups are left out without stopping the share: group 23 still gets the file.
        QTest::newRow("muted A B")     << notes                                                                                     << QList<ClusterID>{group(21), group(22), group(23)} << QStringList{"file 23:0 " + notesBody}                           << muted;
        QTest::newRow("all muted")     << notes                                                                                     << QList<ClusterID>{group(21), group(22)}            << QStringList{}                                                   << muted;
        // Resolved at once, as person(31) is already among the contacts.
        QTest::newRow("look up")       << notes                                                                                     << QList<ClusterID>{lookUp(31)}                      << QStringList{"file 31:1 " + notesBody}                           << "";
        // OK with nobody chosen is not an error: no call and no warning.
        QTest::newRow("nobody")        << notes                                                                                     << QList<ClusterID>{}                                << QStringList{}                                                   << "";
        // The dot stays when the extension is empty, and a size given as text is accepted: "12"
        // becomes 12288.
        QTest::newRow("no extension")  << R"({"shareId":"s2","fileName":"notes","fileExtension":"","fileSize":"12"})"               << QList<ClusterID>{group(23)}                       << QStringList{"file 23:0 " + fileBody("notes.", "12288", "s2")}    << "";
        // Sizes that cannot be used become 0 and the file is still sent; this row and the next two
        // cover a negative number, text that is no number and an overflow.
        QTest::newRow("negative size") << R"({"shareId":"s1","fileName":"a","fileExtension":"txt","fileSize":-3})"                  << QList<ClusterID>{group(23)}                       << QStringList{"file 23:0 " + fileBody("a.txt", "0")}              << "";
        QTest::newRow("text size")     << R"({"shareId":"s1","fileName":"a","fileExtension":"txt","fileSize":"3kb"})"               << QList<ClusterID>{group(23)}                       << QStringList{"file 23:0 " + fileBody("a.txt", "0")}              << "";
        // This is 2^54, and times 1024 it is 2^64, one more than an unsigned 64-bit number can
        // hold.
        QTest::newRow("huge size")     << R"({"shareId":"s1","fileName":"a","fileExtension":"txt","fileSize":"18014398509481984"})" << QList<ClusterID>{group(23)}                       << QStringList{"file 23:0 " + fileBody("a.txt", "0")}              << "";
        // clang-format on
    }

    void shareToChats()
    {
        QFETCH(QString, description);
        QFETCH(QList<ClusterID>, recipients);
        QFETCH(QStringList, calls);
        QFETCH(QString, warning);
        choice = recipients;
        share(description);
        QCOMPARE(pickersShown, 1);
        QCOMPARE(chatCalls(), calls);
        // An empty warning column means that no box appeared at all, not a box with empty text.
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList { warning });
        // The last argument is the address of the thread that made the call; the test itself runs
        // on the GUI thread, so the two must match.
        for (const Journal::Entry &e : sends())
            QCOMPARE(e.args.last().toULongLong(), qulonglong(quintptr(QThread::currentThread())));
    }

    // The message's extra: the transfer state, no local file, and for pictures the
    // thumbnail.
    void extraOfTheMessage()
    {
        choice = { group(23) };
        // There is no fileSize here: a picture is sent without one.
        share(R"({"shareId":"s1","fileName":"photo","fileExtension":"jpg","thumbnail":"T"})");
        const QList<Journal::Entry> sent = sends();
        QCOMPARE(sent.size(), 1);
        const QJsonObject extra
            = QJsonDocument::fromJson(sent.at(0).args.at(3).toByteArray()).object();
        QCOMPARE(extra.value("transferState").toInt(), 0x2040000);
        // A missing key also reads as an empty string, so this holds whether localPath is empty or
        // absent.
        QCOMPARE(extra.value("localPath").toString(), QString());
        QCOMPARE(extra.value("isCloudImage").toBool(), true);
        QCOMPARE(extra.value("thumbnail").toString(), QStringLiteral("T"));
    }

    void badDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("not json") << "not json";
        QTest::newRow("array") << R"(["s1"])";
        QTest::newRow("no share id") << R"({"fileName":"a","fileExtension":"txt"})";
        // The id has to be a JSON string; the number 5 is refused rather than turned into "5".
        QTest::newRow("number id") << R"({"shareId":5,"fileName":"a"})";
        QTest::newRow("empty id") << R"({"shareId":"","fileName":"a"})";
    }

    // A description without a share id sends nothing and shows no picker.
    void badDescriptions()
    {
        QFETCH(QString, description);
        choice = { group(23) };
        // The refusal's warning shows that the description was looked at.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("cloud share ignored: the description has no "
                                                "share id"));
        QMetaObject::invokeMethod(tab.get(), "shareFile", Q_ARG(QString, description));
        // Gives a picker or a send that was merely queued the time to show itself.
        QTest::qWait(50);
        QCOMPARE(pickersShown, 0);
        // Looks for the picker's creation itself, since pickersShown rises only in an armed answer
        // and none is armed here.
        QVERIFY(!Journal::contains("ContactsSelectWidget.create"));
        QVERIFY(chatCalls().isEmpty());
    }

    void cancelSendsNothing()
    {
        // Both recipients are unmuted and known, so Cancel is the only reason for nothing being
        // sent.
        choice = { group(23), person(11) };
        cancel = true;
        share(R"({"shareId":"s1","fileName":"a","fileExtension":"txt"})");
        QCOMPARE(pickersShown, 1);
        QVERIFY(chatCalls().isEmpty());
    }

    // A record looked up by the contacts engine on its own thread is sent to on the GUI
    // thread; one the engine cannot find gets nothing.
    void lookedUpLaterOnAnotherThread()
    {
        ContactsEngine::instance()->addFetchableClusterInfo(record(person(32), "Fetched"));
        choice = { lookUp(32), lookUp(33), group(23) };
        share(R"({"shareId":"s1","fileName":"a","fileExtension":"txt","fileSize":1})");
        // The known group is served before share() returns although it was chosen last; the
        // lookups do not hold it back.
        QCOMPARE(chatCalls(), QStringList { "file 23:0 " + fileBody("a.txt", "1024") });
        QTRY_COMPARE(chatCalls().size(), 2);
        QCOMPARE(chatCalls().at(1), "file 32:1 " + fileBody("a.txt", "1024"));
        const auto fetched = Journal::entries();
        // Zero means that no fetch was recorded, which is why the check below tests for it besides
        // comparing the threads.
        qulonglong fetchThread = 0;
        for (const Journal::Entry &e : fetched) {
            if (e.call == "ContactsEngine.clusterInfosFetched")
                fetchThread = e.args.at(0).toULongLong();
        }
        const qulonglong gui = qulonglong(quintptr(QThread::currentThread()));
        QVERIFY(fetchThread != 0 && fetchThread != gui);
        for (const Journal::Entry &e : sends())
            QCOMPARE(e.args.last().toULongLong(), gui);
        // Number 33 has no record to find; the wait leaves time for a wrong late send to it.
        QTest::qWait(100);
        QCOMPARE(chatCalls().size(), 2);
    }

    // Pictures looked up later go out in one message.
    void lookedUpPicturesInOneMessage()
    {
        ContactsEngine::instance()->addFetchableClusterInfo(record(person(32), "Fetched"));
        ContactsEngine::instance()->addFetchableClusterInfo(record(person(34), "Fetched too"));
        choice = { lookUp(32), lookUp(34) };
        share(R"({"shareId":"s1","fileName":"p","fileExtension":"png","thumbnail":"T"})");
        // The whole list is compared, so two separate messages would never match. The recipients
        // keep the order in which they were chosen.
        QTRY_COMPARE(chatCalls(), QStringList { "image 32:1,34:1 " + imageBody() + " T" });
    }

    // The page gone before the contacts engine answers: nothing is sent.
    void pageGoneBeforeTheAnswer()
    {
        ContactsEngine::instance()->addFetchableClusterInfo(record(person(32), "Fetched"));
        choice = { lookUp(32) };
        share(R"({"shareId":"s1","fileName":"a","fileExtension":"txt"})");
        // No event loop runs between the share and this line, so an answer queued for the GUI
        // thread cannot have been handled yet.
        tab.reset();
        // Waiting for the fetch proves that the engine did answer; without it the empty result
        // could simply mean that it had not got that far.
        QTRY_VERIFY(Journal::contains("ContactsEngine.clusterInfosFetched"));
        QTest::qWait(100);
        QVERIFY(chatCalls().isEmpty());
    }

    // The picker frame closed with its page (a kick-out) ends the share quietly.
    void pageClosedUnderThePicker()
    {
        // The second timer is started from inside the picker's event loop, so the page is
        // destroyed one turn later, while shareFile is still waiting.
        QTimer::singleShot(0, this,
                           [this] { QTimer::singleShot(0, this, [this] { tab.reset(); }); });
        // Tells whether the page was already gone when shareFile returned.
        QPointer<ImCloudDiskTabWidget> page(tab.get());
        QMetaObject::invokeMethod(tab.get(), "shareFile",
                                  Q_ARG(QString, R"({"shareId":"s1","fileName":"a"})"));
        QVERIFY(!page);
        QVERIFY(chatCalls().isEmpty());
    }
};

VUN_TEST_MAIN(TestCloudShare)

#include "tst_cloudshare.moc"
