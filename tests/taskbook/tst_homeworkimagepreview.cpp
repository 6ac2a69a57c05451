#include "peopleengine.h"
#include "previewfixture.h"
#include "sharedui/contactsselectwidget.h"
#include "widgetkit/vundialog.h"
#include "widgetkit/waitingspinnerwidget.h"
#include "windowaudit.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Fixture;

namespace {

// A small PNG of 20000 x 20000 pixels, one bit each: it decodes, into 50 MB; in colour
// it would take 1.6 GB.
QByteArray bombPng()
{
    QImage image(20000, 20000, QImage::Format_Mono);
    // A new QImage holds undefined pixels. One uniform value also lets PNG pack the picture
    // tightly, which failedDownload() relies on when it checks that the file stays below 512 KB.
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing; the encoded data lands in bytes
    // through the buffer.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}
// The two sizes differ on purpose: the size of the shown pixmap tells whether the picture came
// from disk (300 x 200) or from the server (640 x 480).
const QSize kLocalSize(300, 200);
const QSize kServerSize(640, 480);

// Looks the button up by object name, at any depth below the window. An unknown name gives null
// and callers use the result directly, so object names renamed in the window must be renamed here
// too.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}
} // namespace

// QtTest runs each private slot as a test, once per row of the matching _data slot, with init()
// before each run. Helpers therefore stay outside the slots section, or they would be run as tests
// as well.
class TestHomeworkImagePreview : public QObject
{
    Q_OBJECT

private:
    // Started once for the whole run; the request log is cleared per row, so counts such as
    // downloads() refer to the current row.
    Service service;
    // Records the boxes a window raises in shown, as "Information|text", and replies to questions
    // with answer.
    Boxes boxes;

    // Opens a window and waits until its first image is on screen.
    HomeworkImagePreview *open(const QJsonArray &list, int index, bool editAllowed)
    {
        // The window has no parent here, so the test ends it by closing or deleting it. An index
        // of -1 opens it in edit-only mode. Tests that expect a download poll for the result with
        // the QTRY_ macros after this returns.
        auto *window = new HomeworkImagePreview(list, index, editAllowed);
        window->show();
        return window;
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        // When this check fails, QtTest skips the test functions, so none of them runs without a
        // server.
        QVERIFY(service.start());
    }

    void init()
    {
        resetHomework();
        service.server.clearRequests();
        // A fresh object drops the boxes and the answer of the row before. It is installed each
        // time because windowGoneDuringABox() puts an answerer of its own in place.
        boxes = Boxes();
        boxes.install();
        // Removes the chooser of the previous test, whose lambda may hold references to locals
        // that no longer exist.
        FileChooser::setChooser({});
    }

    // The local copy wins even when the server holds another image of that name.
    void localCopyIsShownWithoutARequest()
    {
        writeFile(homework() + "/a.png", imageBytes(kLocalSize, Qt::green));
        service.setImage("p", "a.png", imageBytes(kServerSize, Qt::red));
        QPointer<HomeworkImagePreview> window = open({ record("p", "a.png", "a.png") }, 0, true);
        // Checked without waiting: a local file has to be on screen by the time open() returns.
        QVERIFY(window->isImageShown());
        QCOMPARE(window->currentPixmap().size(), kLocalSize);
        QCOMPARE(window->currentLocalPath(), homework() + "/a.png");
        QCOMPARE(window->currentRemoteUrl(), service.server.url("/homework/p/a.png").toString());
        // Gives the event loop time to send a stray request, so that the zero below means
        // something.
        QTest::qWait(50);
        QCOMPARE(service.downloads(), 0);
        window->close();
    }

    // Viewing, with and without editing allowed: every button draws its picture or text whole.
    void viewIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("editAllowed");
        QTest::newRow("edit allowed") << true;
        QTest::newRow("view only") << false;
    }
    void viewIsDrawnWhole()
    {
        QFETCH(bool, editAllowed);
        writeFile(homework() + "/a.png", imageBytes(kLocalSize, Qt::green));
        writeFile(homework() + "/b.png", imageBytes(kServerSize, Qt::red));
        // Two records are needed, since with a single one the switch buttons are hidden and the
        // audit would not cover them.
        QPointer<HomeworkImagePreview> window = open(
            { record("p", "a.png", "a.png"), record("p", "b.png", "b.png") }, 0, editAllowed);
        // The audit looks at drawn output, so the window must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->isImageShown());
        QVERIFY(button(window, "m_rightSwitchBtn")->isVisible());
        VUN_AUDIT_WINDOW(window);
        window->close();
    }

    // In each row the name serves as both the remote and the local one. The sub-dir row also needs
    // the folders 2024/05 to be created below the homework folder before the file can be stored.
    void downloadIsStoredThenShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        // clang-format off
        //                         name               format
        QTest::newRow("png")     << "b.png"         << QByteArray("png");
        QTest::newRow("jpeg")    << "b.jpg"         << QByteArray("jpeg");
        QTest::newRow("sub-dir") << "2024/05/b.png" << QByteArray("png");
        // clang-format on
    }
    void downloadIsStoredThenShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QByteArray bytes = imageBytes(kServerSize, Qt::blue, format);
        service.setImage("p", name, bytes);
        QPointer<HomeworkImagePreview> window = open({ record("p", name, name) }, 0, true);
        // Nothing has let the event loop handle a reply yet, so the image cannot be there; the
        // next line runs the loop until it is.
        QVERIFY(!window->isImageShown());
        QTRY_VERIFY(window->isImageShown());
        QCOMPARE(window->currentPixmap().size(), kServerSize);
        // Compares raw bytes, not pixels: the file must be stored as received and not encoded
        // again.
        QCOMPARE(readFile(homework() + "/" + name), bytes);
        // The full listing also proves that no temporary or partial file stays beside the image.
        QCOMPARE(filesBelow(homework()), QStringList { name });
        QCOMPARE(service.downloads(), 1);
        QVERIFY(boxes.shown.isEmpty());
        window->close();
    }

    // The busy indicator goes at its limit (a short one here); the fetch it showed goes on
    // and its image is shown.
    void spinnerLimitLeavesTheFetch()
    {
        HttpTestServer::Resource held;
        // A held resource accepts the request but sends no reply until answerHeld(), which keeps
        // the fetch pending for as long as the test needs.
        held.hold = true;
        service.server.setResource("/homework/p/late.png", held);
        QPointer<HomeworkImagePreview> window
            = open({ record("p", "late.png", "late.png") }, 0, true);
        // Set after open(), so the new limit must also apply to an indicator that is already
        // running.
        window->setSpinnerLimit(300);
        auto *spinner = window->findChild<WaitingSpinnerWidget *>();
        QVERIFY(spinner);
        // Once the server holds the request, the fetch is known to be in progress, and the spinner
        // can be checked without a race.
        QTRY_VERIFY_WITH_TIMEOUT(service.server.holding(), 20000);
        QVERIFY(spinner->isSpinning());
        QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), 5000); // long before the real limit
        // The spinner stopping must not be taken for an arrived image: the reply is still held at
        // this point.
        QVERIFY(!window->isImageShown());
        HttpTestServer::Resource image;
        image.content = imageBytes(kServerSize, Qt::blue);
        service.server.answerHeld(image);
        QTRY_VERIFY_WITH_TIMEOUT(window->isImageShown(), 20000);
        QCOMPARE(window->currentPixmap().size(), kServerSize);
        QVERIFY(boxes.shown.isEmpty());
        window->close();
    }

    // For resetAfter and bodyLimit, -1 leaves that fault switched off. Most failures come as a
    // pair, since a window in view mode stays open after the error while an edit-only one goes
    // away. Apart from the 404 rows the status is 200, so the status alone cannot reveal the
    // failure.
    void failedDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("resetAfter");
        QTest::addColumn<qint64>("bodyLimit");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("editOnly");
        QTest::addColumn<QByteArray>("format");
        // clang-format off
        //                               status    resetAfter     bodyLimit       empty    editOnly  format
        QTest::newRow("404 view")      << 404    << qint64(-1)  << qint64(-1)   << false << false << QByteArray("png");
        QTest::newRow("404 edit-only") << 404    << qint64(-1)  << qint64(-1)   << false << true  << QByteArray("png");
        QTest::newRow("dropped view")  << 200    << qint64(100) << qint64(-1)   << false << false << QByteArray("png");
        QTest::newRow("dropped edit")  << 200    << qint64(100) << qint64(-1)   << false << true  << QByteArray("png");
        QTest::newRow("cut body view") << 200    << qint64(-1)  << qint64(300)  << false << false << QByteArray("png");
        QTest::newRow("cut body edit") << 200    << qint64(-1)  << qint64(300)  << false << true  << QByteArray("png");
        QTest::newRow("cut jpeg view") << 200    << qint64(-1)  << qint64(1500) << false << false << QByteArray("jpeg");
        QTest::newRow("cut jpeg edit") << 200    << qint64(-1)  << qint64(1500) << false << true  << QByteArray("jpeg");
        QTest::newRow("empty body")    << 200    << qint64(-1)  << qint64(-1)   << true  << false << QByteArray("png");
        QTest::newRow("bomb view")     << 200    << qint64(-1)  << qint64(-1)   << false << false << QByteArray("bomb");
        QTest::newRow("bomb edit")     << 200    << qint64(-1)  << qint64(-1)   << false << true  << QByteArray("bomb");
        // clang-format on
    }
    void failedDownload()
    {
        QFETCH(int, status);
        QFETCH(qint64, resetAfter);
        QFETCH(qint64, bodyLimit);
        QFETCH(bool, empty);
        QFETCH(bool, editOnly);
        QFETCH(QByteArray, format);
        HttpTestServer::Resource resource;
        resource.status = status;
        // empty is tested first and wins over format, so the "empty body" row sends nothing
        // although its format says png.
        resource.content = empty ? QByteArray()
            : format == "bomb"   ? bombPng()
                                 : imageBytes(kServerSize, Qt::blue, format);
        // A JPEG cut in its scan data still decodes (grey below the cut): the cut must lie
        // there for the row to mean anything.
        if (bodyLimit > 0)
            QVERIFY(resource.content.size() > bodyLimit);
        resource.resetAfter = resetAfter;
        resource.bodyLimit = bodyLimit;
        const QString name = format == "jpeg" ? "c.jpg" : "c.png";
        // Keeps the bomb row about the decoded size: what travels is under 524288 bytes, while the
        // picture has 400 million pixels.
        if (format == "bomb")
            QVERIFY(resource.content.size() < 512 * 1024);
        service.server.setResource("/homework/p/" + name, resource);

        QPointer<HomeworkImagePreview> window
            = open({ record("p", name, name) }, editOnly ? -1 : 0, true);
        // The spies are separate objects, so their counts can still be read after the window has
        // been deleted.
        QSignalSpy views(window.data(), &HomeworkImagePreview::signalImageViewChange);
        QSignalSpy edits(window.data(), &HomeworkImagePreview::signalImageEditChange);
        QTRY_COMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().startsWith("Information|"));
        // Neither a partial nor an undecodable download may remain, or a later opening would find
        // it as the local copy.
        QCOMPARE(filesBelow(homework()), QStringList());
        if (editOnly) {
            // With no image to edit, the window closes by itself. It must do so without a signal,
            // unlike the regular edit-only close in closeSignals(), which reports its record.
            QTRY_VERIFY(window.isNull());
            QCOMPARE(views.count() + edits.count(), 0);
            return;
        }
        // Nothing on screen: the actions that need an image do nothing.
        QVERIFY(!window->isImageShown());
        QVERIFY(window->currentLocalPath().isEmpty());
        // Counts how often a file dialog would have opened. The empty string returned means that
        // nothing was chosen.
        int chooserCalls = 0;
        FileChooser::setChooser([&chooserCalls](const FileChooser::Request &) {
            ++chooserCalls;
            return QString();
        });
        // invokeMethod() reaches slots by name whatever their access level, and bypasses a
        // disabled button. It returns false for an unknown name, so a renamed slot fails here and
        // is not skipped silently.
        for (const char *slot :
             { "saveBtnSlot", "insertImageBtnSlot", "finishBtnSlot", "shareBtnSlot" })
            QVERIFY(QMetaObject::invokeMethod(window, slot));
        button(window, "m_editBtn")->click();
        QVERIFY(!window->isEditing());
        QCOMPARE(chooserCalls, 0);
        // Still the one box from the failed download: the actions must not raise further messages.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(service.uploads().size(), 0);
        window->close();
    }

    // A failed step leaves the window on the image it shows, with that image's state.
    void failedStepFallsBackToTheShownImage()
    {
        writeFile(homework() + "/shown.png", imageBytes(kLocalSize, Qt::green));
        HttpTestServer::Resource missing;
        missing.status = 404;
        service.server.setResource("/homework/p/gone.png", missing);
        QPointer<HomeworkImagePreview> window
            = open({ record("p", "shown.png", "shown.png"), record("p", "gone.png", "gone.png") },
                   0, true);
        button(window, "m_rightSwitchBtn")->click();
        // The index moves to 1 as soon as the step starts, before the outcome of the download is
        // known. The failure then has to bring it back to 0.
        QCOMPARE(window->currentIndex(), 1);
        QTRY_COMPARE(boxes.shown.size(), 1);
        // From here on nothing waits, so index, path, address and buttons must all be restored by
        // the time the box has been recorded and control is back.
        QCOMPARE(window->currentIndex(), 0);
        QCOMPARE(window->currentLocalPath(), homework() + "/shown.png");
        QCOMPARE(window->currentRemoteUrl(),
                 service.server.url("/homework/p/shown.png").toString());
        QVERIFY(window->isImageShown());
        // The buttons follow the restored index: 0 of 2 images means nothing to the left and one
        // to the right.
        QVERIFY(!button(window, "m_leftSwitchBtn")->isEnabled());
        QVERIFY(button(window, "m_rightSwitchBtn")->isEnabled());
        QCOMPARE(filesBelow(homework()), QStringList { "shown.png" });
        window->close();
    }

    // A reply that arrives after the user stepped on is stored under its own name and not
    // shown over the newer image.
    void lateReplyAfterStepping()
    {
        const QByteArray first = imageBytes(kServerSize, Qt::blue);
        service.setImage("p", "first.png", first);
        writeFile(homework() + "/second.png", imageBytes(kLocalSize, Qt::green));
        QPointer<HomeworkImagePreview> window = open(
            { record("p", "first.png", "first.png"), record("p", "second.png", "second.png") }, 0,
            true);
        // Stepping happens before the event loop gets a chance to deliver the first reply, which
        // makes that reply late without any timing tricks.
        QVERIFY(QMetaObject::invokeMethod(window, "rightSwitchBtnSlot"));
        QCOMPARE(window->currentIndex(), 1);
        QVERIFY(window->isImageShown());
        // The file appearing is the sign that the late reply was handled; the short wait after it
        // leaves room for a wrong repaint to show up.
        QTRY_COMPARE(readFile(homework() + "/first.png"), first);
        QTest::qWait(50);
        QCOMPARE(window->currentIndex(), 1);
        QCOMPARE(window->currentPixmap().size(), kLocalSize);
        QCOMPARE(window->currentLocalPath(), homework() + "/second.png");
        QVERIFY(boxes.shown.isEmpty());
        window->close();
    }

    // Each name would lead out of the homework folder or name no file at all. "a/../../x.png"
    // starts inside, but a/.. cancels out and ../x.png is left. "out/x.png" looks harmless as text
    // and leaves the folder through a link.
    void hostileNamesWriteNothingOutside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editOnly");
        // clang-format off
        //                              name                editOnly
        QTest::newRow("parent")       << "../x.png"       << false;
        QTest::newRow("absolute")     << "@outside/x.png" << false;
        QTest::newRow("climbs back")  << "a/../../x.png"  << false;
        QTest::newRow("empty")        << ""               << false;
        QTest::newRow("link out")     << "out/x.png"      << false;
        QTest::newRow("parent, edit") << "../x.png"       << true;
        QTest::newRow("link, edit")   << "out/x.png"      << true;
        // clang-format on
    }
    void hostileNamesWriteNothingOutside()
    {
        QFETCH(QString, name);
        QFETCH(bool, editOnly);
        const QString outside = TestEnv::home() + "/outside";
        // The outside folder is emptied for each row, so a file found there later was written by
        // this row.
        QDir(outside).removeRecursively();
        QDir().mkpath(outside);
        QFile::link(outside, homework() + "/out");
        // Changes just the "absolute" row, whose real path is not known until the test runs.
        name.replace("@outside", outside);
        // Whatever the window might ask for is there to be fetched.
        const QByteArray bytes = imageBytes(kServerSize, Qt::blue);
        for (const QString &path :
             QStringList { "/homework/p/" + name, "/homework/x.png", "/x.png", "/homework/p/" })
            service.server.setContent(QUrl(path).path(), bytes);

        QPointer<HomeworkImagePreview> window
            = open({ record("p", name, name) }, editOnly ? -1 : 0, true);
        QSignalSpy views(window.data(), &HomeworkImagePreview::signalImageViewChange);
        QSignalSpy edits(window.data(), &HomeworkImagePreview::signalImageEditChange);
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first(), QStringLiteral("Information|Download image error"));
        // As the server could deliver the image, zero requests show that the name was refused
        // before any fetch, not that a fetch failed.
        QCOMPARE(service.downloads(), 0);
        QCOMPARE(filesBelow(outside), QStringList());
        QCOMPARE(filesBelow(homework()), QStringList());
        // Catches folders made for the "climbs back" name before it was refused.
        QVERIFY(!QFileInfo::exists(homework() + "/a"));
        // This is where "../x.png" would end up: right beside the homework folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(homework()).path() + "/x.png"));
        if (editOnly) {
            QTRY_VERIFY(window.isNull());
            QCOMPARE(views.count() + edits.count(), 0);
        } else {
            QVERIFY(!window->isImageShown());
            window->close();
        }
    }

    void steppingAndSwitchButtons_data()
    {
        QTest::addColumn<int>("count");
        // clang-format off
        QTest::newRow("one")   << 1;
        QTest::newRow("two")   << 2;
        QTest::newRow("three") << 3;
        // clang-format on
    }
    void steppingAndSwitchButtons()
    {
        QFETCH(int, count);
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("s%1.png").arg(i);
            // The width marks the image: s0.png is 100 pixels wide, s1.png 101 and s2.png 102, so
            // check() can tell that the picture moved along with the index.
            writeFile(homework() + "/" + name, imageBytes(QSize(100 + i, 100), Qt::green));
            list.append(record("p", name, name));
        }
        QPointer<HomeworkImagePreview> window = open(list, 0, true);
        QPushButton *left = button(window, "m_leftSwitchBtn");
        QPushButton *right = button(window, "m_rightSwitchBtn");
        // Compares the window with the expected position. isHidden() is used because it reports
        // the button's own state, whatever its parents do. A failing QCOMPARE leaves just the
        // lambda; the failure is still recorded for the test.
        auto check = [&](int index) {
            QCOMPARE(window->currentIndex(), index);
            QCOMPARE(window->currentPixmap().width(), 100 + index);
            QCOMPARE(!left->isHidden(), count > 1);
            QCOMPARE(!right->isHidden(), count > 1);
            if (count > 1) {
                QCOMPARE(left->isEnabled(), index > 0);
                QCOMPARE(right->isEnabled(), index < count - 1);
            }
        };
        check(0);
        for (int i = 1; i < count; ++i) {
            right->click();
            check(i);
        }
        // Called as a slot because click() does nothing on a disabled button. The index must stay
        // at count - 1.
        QVERIFY(QMetaObject::invokeMethod(window, "rightSwitchBtnSlot")); // beyond the end
        check(count - 1);
        // Starts one before the last: with three images it visits 1 and then 0, and with one image
        // it does not run.
        for (int i = count - 2; i >= 0; --i) {
            left->click();
            check(i);
        }
        window->close();
    }

    // shown is the index expected after the removal, or -1 when the window should close as nothing
    // is left. Removing index 1 of three keeps the index at 1, which is now r2.png; removing index
    // 2 leaves no image there, so the index drops to 1, r1.png.
    void removing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("shown");
        // clang-format off
        //                        count    index    left                                  shown
        QTest::newRow("middle") << 3     << 1     << QStringList { "r0.png", "r2.png" } << 1;
        QTest::newRow("last")   << 3     << 2     << QStringList { "r0.png", "r1.png" } << 1;
        QTest::newRow("only")   << 1     << 0     << QStringList()                      << -1;
        // clang-format on
    }
    void removing()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QStringList, left);
        QFETCH(int, shown);
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("r%1.png").arg(i);
            writeFile(homework() + "/" + name, imageBytes(QSize(100 + i, 100), Qt::green));
            list.append(record("p", name, name));
        }
        QPointer<HomeworkImagePreview> window = open(list, index, true);
        QSignalSpy views(window.data(), &HomeworkImagePreview::signalImageViewChange);
        button(window, "m_removeBtn")->click();
        QCOMPARE(boxes.shown,
                 QStringList { "Information|Are you sure you want delete the image?" });
        if (shown < 0) {
            QTRY_VERIFY(window.isNull());
            // Removing the only image reports an empty list, so the receiver learns that it is
            // gone.
            QCOMPARE(views.count(), 1);
            QCOMPARE(views.first().first().toJsonArray(), QJsonArray());
            return;
        }
        QStringList names;
        for (const QJsonValue &value : window->imageList())
            names << value.toObject().value("src").toString();
        QCOMPARE(names, left);
        QCOMPARE(window->currentIndex(), shown);
        QVERIFY(window->isImageShown());
        QCOMPARE(window->currentLocalPath(), homework() + "/" + left.at(shown));
        // While images remain, a removal is not reported at once; the single signal comes on
        // closing, which closeAndCount() checks.
        QCOMPARE(views.count(), 0);
        // Every file stays: removal only changes the list that is reported.
        QCOMPARE(filesBelow(homework()).size(), count);
        closeAndCount(window, views);
    }

    void answeringNoKeepsTheImage()
    {
        writeFile(homework() + "/k.png", imageBytes(kLocalSize, Qt::green));
        QPointer<HomeworkImagePreview> window = open({ record("p", "k.png", "k.png") }, 0, true);
        // May be set after opening, since the answer is needed only when the click raises the
        // question. init() restores the default for the next test.
        boxes.answer = VunMessageBox::No;
        button(window, "m_removeBtn")->click();
        QCOMPARE(window->imageList().size(), 1);
        window->close();
    }

    // Closing reports the list even when nothing was changed, provided that editing was allowed.
    // An edit-only window reports through the other signal instead.
    void closeSignals_data()
    {
        QTest::addColumn<bool>("editAllowed");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("viewSignals");
        QTest::addColumn<int>("editSignals");
        // clang-format off
        //                                    editAllowed    index    viewSignals    editSignals
        QTest::newRow("view, edit allowed") << true        << 0     << 1           << 0;
        QTest::newRow("view, no editing")   << false       << 0     << 0           << 0;
        QTest::newRow("edit-only")          << true        << -1    << 0           << 1;
        // clang-format on
    }
    void closeSignals()
    {
        QFETCH(bool, editAllowed);
        QFETCH(int, index);
        QFETCH(int, viewSignals);
        QFETCH(int, editSignals);
        writeFile(homework() + "/c.png", imageBytes(kLocalSize, Qt::green));
        const QJsonObject one = record("p", "c.png", "c.png");
        QPointer<HomeworkImagePreview> window = open({ one }, index, editAllowed);
        QSignalSpy views(window.data(), &HomeworkImagePreview::signalImageViewChange);
        QSignalSpy edits(window.data(), &HomeworkImagePreview::signalImageEditChange);
        QCOMPARE(!button(window, "m_editBtn")->isHidden(), editAllowed && index == 0);
        // Expects the back button to be hidden in all three rows, as none of them has started
        // editing from the view.
        QCOMPARE(!button(window, "m_backBtn")->isHidden(), false);
        button(window, "closeBtn")->click();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(views.count(), viewSignals);
        QCOMPARE(edits.count(), editSignals);
        if (viewSignals)
            QCOMPARE(views.first().first().toJsonArray(), QJsonArray { one });
        if (editSignals)
            QCOMPARE(edits.first().first().toJsonObject(), one);
    }

    // The stored image is a PNG, so a chosen "copy.jpg" becomes "copy.jpg.png". The chooser has
    // not seen that longer name, so the window must ask before replacing such a file. A name taken
    // as chosen raises no second question; "chosen exists" sets the answer to No to show that it
    // is not consulted. An empty stored means that no copy is made.
    void saveCopy_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("questions");
        // clang-format off
        //                                chosen             existing          answer                     stored            questions
        QTest::newRow("suffix differs") << "copy.jpg"      << ""             << int(VunMessageBox::Yes) << "copy.jpg.png" << 0;
        QTest::newRow("same suffix")    << "copy.png"      << ""             << int(VunMessageBox::Yes) << "copy.png"     << 0;
        QTest::newRow("chosen exists")  << "copy.png"      << "copy.png"     << int(VunMessageBox::No)  << "copy.png"     << 0;
        QTest::newRow("appended, yes")  << "copy.jpg"      << "copy.jpg.png" << int(VunMessageBox::Yes) << "copy.jpg.png" << 1;
        QTest::newRow("appended, no")   << "copy.jpg"      << "copy.jpg.png" << int(VunMessageBox::No)  << ""             << 1;
        QTest::newRow("no such folder") << "none/copy.png" << ""             << int(VunMessageBox::Yes) << ""             << 0;
        // clang-format on
    }
    void saveCopy()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, existing);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(int, questions);
        const QByteArray image = imageBytes(kLocalSize, Qt::green);
        writeFile(homework() + "/v.png", image);
        const QString target = TestEnv::home() + "/saved";
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        if (!existing.isEmpty())
            writeFile(target + "/" + existing, "old");
        QString proposed;
        // Keeps the path the window proposes, to check its suffix later, and answers only save
        // requests; other kinds get an empty string, as if cancelled.
        FileChooser::setChooser([&](const FileChooser::Request &request) {
            proposed = request.folder;
            return request.kind == FileChooser::Kind::SaveFile ? target + "/" + chosen : QString();
        });
        boxes.answer = answer;
        QPointer<HomeworkImagePreview> window = open({ record("p", "v.png", "v.png") }, 0, true);
        button(window, "saveBtn")->click();
        QVERIFY(proposed.endsWith(".png"));
        // Counts just the replace questions, so that the error box of the "no such folder" row
        // does not disturb the number.
        int asked = 0;
        for (const QString &box : boxes.shown)
            asked += box.contains("already exists") ? 1 : 0;
        QCOMPARE(asked, questions);
        if (!stored.isEmpty()) {
            QCOMPARE(readFile(target + "/" + stored), image);
        } else if (!existing.isEmpty()) {
            QCOMPARE(readFile(target + "/" + existing), QByteArray("old"));
        } else {
            // The copy failed: reported, and nothing is left behind.
            QVERIFY(boxes.shown.last().contains("could not be saved"));
        }
        // Lists what the target folder should hold. In "appended, yes" existing and stored are the
        // same file and must be listed once; in "appended, no" the old file alone remains.
        QStringList expected;
        if (!existing.isEmpty())
            expected << existing;
        if (!stored.isEmpty() && stored != existing)
            expected << stored;
        expected.sort();
        QCOMPARE(filesBelow(target), expected);
        window->close();
    }

    // A box or dialog whose window goes away while it runs: the window's code touches
    // nothing afterwards.
    void windowGoneDuringABox_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::newRow("remove") << QByteArray("removeBtnSlot");
        QTest::newRow("revert") << QByteArray("initBtnSlot");
        QTest::newRow("save, replace question") << QByteArray("saveBtnSlot");
    }
    void windowGoneDuringABox()
    {
        QFETCH(QByteArray, slot);
        writeFile(homework() + "/g.png", imageBytes(kLocalSize, Qt::green));
        const QString target = TestEnv::home() + "/gone";
        QDir().mkpath(target);
        // With this file present, the chosen "copy.jpg" leads to the replace question, so the save
        // row has a box during which the window can vanish.
        writeFile(target + "/copy.jpg.png", "old");
        FileChooser::setChooser([&](const FileChooser::Request &) { return target + "/copy.jpg"; });
        QPointer<HomeworkImagePreview> window = open({ record("p", "g.png", "g.png") }, 0, true);
        // LeaveOpen keeps the box running, so the zero timer fires inside the box's own event loop
        // and deletes the window while its slot is still on the stack. Deleting directly in the
        // answerer would not test that moment.
        VunMessageBox::setAnswerer([&window](VunMessageBox *) {
            QTimer::singleShot(0, [&window] { delete window.data(); });
            return VunMessageBox::LeaveOpen;
        });
        QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
        // The slot has returned by now; a null pointer proves that the window went away during the
        // call and not later.
        QVERIFY(window.isNull());
        QCOMPARE(readFile(target + "/copy.jpg.png"), QByteArray("old"));
    }

    // Sharing sends the local file into every picked chat that is not a lookup record.
    void shareSendsTheLocalFile()
    {
        writeFile(homework() + "/sh.png", imageBytes(kLocalSize, Qt::green));
        using VunEngine::ClusterID;
        using VunEngine::ClusterInfo;
        auto *contacts = VunEngine::ContactsEngine::instance();
        // Leaves exactly the three contacts added below, so the number of picked rows is known.
        contacts->clearClusterInfos();
        contacts->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(11, 1), "Ann"));
        contacts->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(12, 99), "Bob"));
        contacts->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(13, 0), "Class"));
        QPointer<HomeworkImagePreview> window = open({ record("p", "sh.png", "sh.png") }, 0, true);
        QList<VunEngine::ClusterID> picked;
        // Must be scheduled before the click: the share dialog is modal and blocks click() until
        // it closes, so the dialog can be operated only from its own event loop.
        QTimer::singleShot(0, [&picked] {
            auto *dialog = qobject_cast<VunDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->title(), QStringLiteral("Share image"));
            auto *picker = dialog->findChild<ContactsSelectWidget *>();
            QListWidget *rows = picker->findChild<QListWidget *>();
            for (int i = 0; i < rows->count(); ++i)
                rows->item(i)->setCheckState(Qt::Checked);
            // Read before the confirmation, because the picker may be gone once the dialog has
            // closed.
            picked = picker->getSelectedContacts();
            emit picker->clickBtnOk();
        });
        Journal::clear();
        button(window, "shareBtn")->click();
        // All three were picked but two sends are expected, so the lookup record is left out when
        // sending, not by the picker.
        QCOMPARE(picked.size(), 3);
        const QString file = QUrl::fromLocalFile(homework() + "/sh.png").toString();
        const QStringList expected = { "11 " + file, "13 " + file }; // Bob is a lookup record
        QStringList sent;
        for (const Journal::Entry &entry : Journal::entries())
            if (entry.call == "ChatEngine.sendImageFile")
                sent << entry.args.at(0).toString() + " " + entry.args.at(2).toString();
        // The order in which the chats are served is not part of the check.
        sent.sort();
        QCOMPARE(sent, expected);
        window->close();
    }

private:
    // Closes the window and expects exactly one view signal over its whole life. The pointer is
    // passed by reference so that the caller's own QPointer is the one watched.
    void closeAndCount(QPointer<HomeworkImagePreview> &window, QSignalSpy &views)
    {
        button(window, "closeBtn")->click();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(views.count(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
VUN_TEST_MAIN(TestHomeworkImagePreview)
#include "tst_homeworkimagepreview.moc"
