/*
 * Drives the image window through its editing state against a local HTTP server. A test writes the
 * pictures a record names into the homework folder, opens the editor, changes the picture by a
 * stroke, a turn, an insertion or a revert, and finishes. Results are read from several sides: the
 * button mode, the uploads the server recorded, the files in the folder, the window's signals, the
 * message boxes and the journal of calls to the drawing layer. Much of this state is global to the
 * program, so init() has to reset it before a test opens its window.
 */
#include "boardpainter/vunpainter.h"
#include "emoticonmenu.h"
#include "previewfixture.h"
#include "sharedui/imageviewer.h"
#include "sharedui/imsignalobject.h"
#include "windowaudit.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace Fixture;

namespace {
// The two sizes differ so that an uploaded picture's size tells which one it came from, and
// neither is square, so that a quarter turn shows: 320 x 240 becomes 240 x 320.
const QSize kEditedSize(320, 240);
const QSize kOriginalSize(200, 150);

// Needs a window that holds an ImageViewer, as the lookup's result is used at once. The painter
// itself may be null, which strokeGivesDone() checks for.
VunPainter *painterOf(QWidget *window)
{
    return window->findChild<ImageViewer *>()->getPainter();
}

// Draws one stroke from (10, 10) to (60, 50) on the painter's viewport. The events are sent, not
// posted, so the painter has handled the release when this returns and callers can check the
// button mode without waiting.
void stroke(VunPainter *painter)
{
    QWidget *surface = painter->viewport();
    auto send = [surface](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(40, 30), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(60, 50), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(60, 50), Qt::NoButton);
}

// The last image the editor handed to the drawing layer, as (width, height).
QSize lastPlacedImage()
{
    // Stays invalid (-1 x -1) when nothing was placed, so a comparison with an expected size then
    // fails. Later entries overwrite earlier ones, which leaves the last.
    QSize size;
    for (const Journal::Entry &entry : Journal::entries())
        if (entry.call == "VunPainter.imageRequested")
            size = QSize(entry.args.at(0).toInt(), entry.args.at(1).toInt());
    return size;
}
} // namespace

class TestHomeworkImageEditor : public QObject
{
    Q_OBJECT

private:
    Service service;
    // The installed answerer keeps a pointer to this object, so it has to be a member that
    // outlives the single test; init() assigns a fresh value to it in place.
    Boxes boxes;
    QByteArray edited;
    QByteArray original;

    // A record whose edited image and original both have local copies.
    QJsonObject editedRecord()
    {
        writeFile(homework() + "/edited.png", edited);
        writeFile(homework() + "/orig.png", original);
        // The differing src and src_source mark the picture as edited before: modeOnEntering()
        // expects mode 2 for such a record and mode 1 where both names are the same.
        return record("p", "edited.png", "orig.png");
    }

    // Opens the window in its editing state: edit-only with the index -1, otherwise viewing the
    // first image and then clicking the edit button. The window has no parent, and callers hold it
    // in a QPointer because it can go away by itself, as it does after Done in edit-only mode.
    HomeworkImagePreview *openEditor(const QJsonObject &one, bool editOnly)
    {
        auto *window = new HomeworkImagePreview({ one }, editOnly ? -1 : 0, true);
        window->show();
        if (!editOnly)
            window->findChild<QPushButton *>("m_editBtn")->click();
        return window;
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QVERIFY(service.start());
        edited = imageBytes(kEditedSize, Qt::blue);
        original = imageBytes(kOriginalSize, Qt::yellow);
    }

    // Runs before each test function and each data row, so a row never sees the files, uploads or
    // boxes of the one before.
    void init()
    {
        resetHomework();
        service.server.clearRequests();
        // The default answer accepts the upload: errorNo 1 is success here and 0 a refusal. Tests
        // that need another answer replace it after this point.
        service.server.setContent("/homework/upload", uploadAnswer(1, "new.png"));
        boxes = Boxes();
        boxes.install();
        // insertSize() installs a chooser that refers to its own local variables, so it must not
        // stay in place once that test has returned.
        FileChooser::setChooser({});
        // With Hold a screenshot stays pending until the test ends it, which lets a test look at
        // the window while it is hidden.
        VunPainter::setCaptureMode(VunPainter::CaptureMode::Hold);
    }

    // The editor's tool row and title bar, before and after a stroke (Revert, then Done).
    void editorIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("editOnly");
        QTest::newRow("from viewing") << false;
        QTest::newRow("edit only") << true;
    }
    void editorIsDrawnWhole()
    {
        QFETCH(bool, editOnly);
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), editOnly);
        // QVERIFY and the audit return from the function when they fail; the guard closes the
        // window on those paths too. The QPointer covers a window that is already gone.
        const auto closer = qScopeGuard([&window] {
            if (window)
                window->close();
        });
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->isEditing());
        VUN_AUDIT_WINDOW(window);
        stroke(painterOf(window));
        QCOMPARE(window->buttonMode(), 1);
        VUN_AUDIT_WINDOW(window);
    }

    void modeOnEntering_data()
    {
        QTest::addColumn<bool>("editOnly");
        QTest::addColumn<bool>("neverEdited");
        // The button modes as these tests meet them: 2 while Revert is offered, 1 while Done is,
        // and 0 once the window is back to viewing.
        QTest::addColumn<int>("mode");
        // clang-format off
        //                                editOnly    neverEdited    mode
        QTest::newRow("original, view") << false    << true        << 1;
        QTest::newRow("edited, view")   << false    << false       << 2;
        QTest::newRow("original, only") << true     << true        << 1;
        QTest::newRow("edited, only")   << true     << false       << 2;
        // clang-format on
    }
    void modeOnEntering()
    {
        QFETCH(bool, editOnly);
        QFETCH(bool, neverEdited);
        QFETCH(int, mode);
        const QJsonObject one = neverEdited ? record("p", "orig.png", "orig.png") : editedRecord();
        writeFile(homework() + "/orig.png", original);
        QPointer<HomeworkImagePreview> window = openEditor(one, editOnly);
        QVERIFY(window->isEditing());
        QCOMPARE(window->buttonMode(), mode);
        // editOnly serves as the expected value too: the back button is hidden exactly when the
        // editor was not entered from viewing. isHidden() asks for the button's own state, so the
        // test need not wait for the window to be exposed.
        QCOMPARE(window->findChild<QPushButton *>("m_backBtn")->isHidden(), editOnly);
        QVERIFY(window->findChild<QPushButton *>("m_leftSwitchBtn")->isHidden());
        window->close();
    }

    // Revert shows first; a stroke makes it Done; a change that leaves no items brings
    // Revert back.
    void strokeGivesDone()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), false);
        QCOMPARE(window->buttonMode(), 2);
        VunPainter *painter = painterOf(window);
        QVERIFY(painter);
        stroke(painter);
        QCOMPARE(painter->getItemCount(), 1);
        QCOMPARE(window->buttonMode(), 1);
        // Emptying the painter takes back the one change made, so the mode goes 2, 1, 2. The count
        // of items decides, not whether something was ever drawn.
        painter->clear();
        QCOMPARE(window->buttonMode(), 2);
        window->close();
    }

    void revertThenDoneUploadsTheOriginal()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), true);
        // The spy keeps the arguments it recorded, so they can still be read after the window has
        // been destroyed.
        QSignalSpy edits(window.data(), &HomeworkImagePreview::signalImageEditChange);
        // The click returns after the question has been answered: the scripted answerer says Yes,
        // and the original picture is in place by the next line.
        window->findChild<QPushButton *>("m_initBtn")->click();
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().contains("Reverting the image"));
        QCOMPARE(window->buttonMode(), 1);
        QCOMPARE(window->currentPixmap().size(), kOriginalSize);
        window->findChild<QPushButton *>("m_finishBtn")->click();
        // In edit-only mode the window goes away once the upload has been answered, which takes
        // turns of the event loop; its disappearance therefore also means that the request is
        // recorded.
        QTRY_VERIFY(window.isNull());
        QCOMPARE(service.uploads().size(), 1);
        const QImage sent = QImage::fromData(filePart(service.uploads().first().body));
        QCOMPARE(sent.size(), kOriginalSize);
        QCOMPARE(QColor(sent.pixel(10, 10)), QColor(Qt::yellow));
        QCOMPARE(edits.count(), 1);
        // The new record mixes two sources: src, path and the view names come from the server's
        // answer ("new.png", "p2" in place of "p", "M" in place of "m"), while src_source still
        // names the untouched original.
        const QJsonObject result = edits.first().first().toJsonObject();
        QCOMPARE(result.value("src").toString(), QStringLiteral("new.png"));
        QCOMPARE(result.value("src_source").toString(), QStringLiteral("orig.png"));
        QCOMPARE(result.value("path").toString(), QStringLiteral("p2"));
        QCOMPARE(result.value("viewsrc").toObject().value("Mpic").toString(), QStringLiteral("M"));
    }

    // A quarter turn alone is an edit: Done uploads the turned picture.
    void rotationIsAnEdit()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), false);
        QCOMPARE(window->buttonMode(), 2);
        window->findChild<QPushButton *>("m_rotateBtn")->click();
        QVERIFY(boxes.shown.isEmpty()); // nothing drawn yet: no question
        QCOMPARE(window->buttonMode(), 1);
        window->findChild<QPushButton *>("m_finishBtn")->click();
        QTRY_COMPARE(service.uploads().size(), 1);
        const QImage sent = QImage::fromData(filePart(service.uploads().first().body));
        QCOMPARE(sent.size(), kEditedSize.transposed());
        // The server records the request before the client has handled the answer, so the record
        // and the saved file are checked after editing has ended.
        QTRY_VERIFY(!window->isEditing());
        QCOMPARE(window->imageList().first().toObject().value("src").toString(),
                 QStringLiteral("new.png"));
        // The saved copy takes its name from the answer's Src and holds the very bytes that were
        // sent.
        QCOMPARE(readFile(homework() + "/new.png"), filePart(service.uploads().first().body));
        window->close();
    }

    void doneWithoutChanges_data()
    {
        QTest::addColumn<bool>("editOnly");
        // clang-format off
        QTest::newRow("view")      << false;
        QTest::newRow("edit-only") << true;
        // clang-format on
    }
    void doneWithoutChanges()
    {
        QFETCH(bool, editOnly);
        writeFile(homework() + "/orig.png", original);
        QPointer<HomeworkImagePreview> window
            = openEditor(record("p", "orig.png", "orig.png"), editOnly);
        QSignalSpy views(window.data(), &HomeworkImagePreview::signalImageViewChange);
        QSignalSpy edits(window.data(), &HomeworkImagePreview::signalImageEditChange);
        // An original picture offers Done from the start, as there is nothing to revert to;
        // finishing then has to end the editing without a request.
        QCOMPARE(window->buttonMode(), 1);
        window->findChild<QPushButton *>("m_finishBtn")->click();
        if (editOnly) {
            QTRY_VERIFY(window.isNull());
        } else {
            QVERIFY(!window->isEditing());
            QCOMPARE(window->buttonMode(), 0);
        }
        // A thing that must not happen cannot be polled for, so the test gives a late upload or
        // signal 50 ms to turn up before it counts.
        QTest::qWait(50);
        QCOMPARE(service.uploads().size(), 0);
        QCOMPARE(views.count() + edits.count(), 0);
        if (window)
            window->close();
    }

    void failedReuploadKeepsTheRecord_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // clang-format off
        //                            status    answer
        QTest::newRow("errorNo 0")  << 200    << uploadAnswer(0, "new.png");
        QTest::newRow("http 500")   << 500    << QByteArray("oops");
        QTest::newRow("not json")   << 200    << QByteArray("<html>");
        // The local copy is named after Src, so an answer whose Src leads out of the homework
        // folder or is empty counts as failed, even with errorNo 1.
        QTest::newRow("Src climbs") << 200    << uploadAnswer(1, "../evil.png");
        QTest::newRow("Src empty")  << 200    << uploadAnswer(1, "");
        QTest::newRow("Src abs")    << 200    << uploadAnswer(1, "/tmp/evil.png");
        // clang-format on
    }
    void failedReuploadKeepsTheRecord()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        HttpTestServer::Resource resource;
        resource.status = status;
        resource.content = answer;
        service.server.setResource("/homework/upload", resource);
        const QJsonObject one = editedRecord();
        QPointer<HomeworkImagePreview> window = openEditor(one, false);
        stroke(painterOf(window));
        window->findChild<QPushButton *>("m_finishBtn")->click();
        // The box is the sign that the answer has been handled; the checks after it would prove
        // nothing earlier, since record and files are unchanged until then in any case.
        QTRY_COMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().startsWith("Information|"));
        QCOMPARE(window->imageList(), QJsonArray { one });
        QVERIFY(window->isEditing());
        QStringList kept = filesBelow(homework());
        // Working files below temp/ may remain and are left out. filesBelow() returns sorted
        // names, so the expected list has to be in that order as well.
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [](const QString &name) { return name.startsWith("temp/"); }),
                   kept.end());
        QCOMPARE(kept, (QStringList { "edited.png", "orig.png" }));
        // This is where "../evil.png" would end up if it were joined to the homework folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(homework()).path() + "/evil.png"));
        window->close();
    }

    // Two Done before the first answer: each answer names its own request's file.
    void secondDoneCopiesItsOwnFile()
    {
        int answered = 0;
        connect(&service.server, &HttpTestServer::requestReceived, this,
                [this, &answered](const HttpTestServer::Request &request) {
                    // The answer is set while the request is being announced, so it serves that
                    // same request: the first upload gets answer1.png, the second answer2.png.
                    if (request.method == "POST")
                        service.server.setContent(
                            "/homework/upload",
                            uploadAnswer(1, QStringLiteral("answer%1.png").arg(++answered)));
                });
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), false);
        const QString heart = ":/homework/images/homework/emotion/heart.svg";
        QVERIFY(QMetaObject::invokeMethod(window, "insertPixmap", Q_ARG(QString, heart)));
        QVERIFY(QMetaObject::invokeMethod(window, "finishBtnSlot"));
        // The second insertion makes the second picture differ from the first. The test does not
        // wait between the two finishes, so the first answer is still outstanding when the second
        // request is made.
        QVERIFY(QMetaObject::invokeMethod(window, "insertPixmap", Q_ARG(QString, heart)));
        QVERIFY(QMetaObject::invokeMethod(window, "finishBtnSlot"));
        QTRY_COMPARE(answered, 2);
        QTRY_VERIFY(QFileInfo::exists(homework() + "/answer2.png"));
        QTRY_VERIFY(!window->isEditing());
        const QList<HttpTestServer::Request> uploads = service.uploads();
        QCOMPARE(uploads.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("answer%1.png").arg(i + 1);
            // Answers are numbered in the order of the requests, so upload 0 belongs to
            // answer1.png. Had the window kept just one current file for both, one of the copies
            // would hold the wrong bytes.
            QCOMPARE(readFile(homework() + "/" + name), filePart(uploads.at(i).body));
        }
        // Without this the comparison above could pass with the files swapped.
        QVERIFY(filePart(uploads.at(0).body) != filePart(uploads.at(1).body));
        QCOMPARE(boxes.shown, QStringList());
        window->close();
    }

    // In the row names, maxW and maxH are the shown picture's sides, capped at 400: 800 x 300
    // gives 400 and 300. A picture over both is scaled by the smaller limit, so 1000 x 500 becomes
    // 600 x 300; equal limits go by the width, so 800 x 600 becomes 400 x 300. A picture over one
    // limit and below the other is scaled to the one it exceeds: 600 x 240 becomes 400 x 160.
    void insertSize_data()
    {
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("inserted");
        QTest::addColumn<QSize>("placed");
        // clang-format off
        //                                   shown              inserted            placed
        QTest::newRow("both, maxH < maxW") << QSize(800, 300) << QSize(1000, 500) << QSize(600, 300);
        QTest::newRow("both, square box")  << QSize(900, 900) << QSize(800, 600)  << QSize(400, 300);
        QTest::newRow("both, maxW < maxH") << QSize(300, 800) << QSize(600, 1000) << QSize(300, 500);
        QTest::newRow("wider only")        << QSize(800, 300) << QSize(600, 240)  << QSize(400, 160);
        QTest::newRow("higher only")       << QSize(800, 300) << QSize(300, 600)  << QSize(150, 300);
        // A side exactly on its limit counts as neither over nor below it, so the picture keeps
        // its size although 500 is more than 400. The next row is the same case with the sides
        // exchanged.
        QTest::newRow("height on maxH")    << QSize(800, 300) << QSize(500, 300)  << QSize(500, 300);
        QTest::newRow("width on maxW")     << QSize(800, 300) << QSize(400, 350)  << QSize(400, 350);
        QTest::newRow("inside")            << QSize(800, 300) << QSize(100, 100)  << QSize(100, 100);
        QTest::newRow("small shown")       << QSize(200, 150) << QSize(400, 400)  << QSize(150, 150);
        // clang-format on
    }
    void insertSize()
    {
        QFETCH(QSize, shown);
        QFETCH(QSize, inserted);
        QFETCH(QSize, placed);
        writeFile(homework() + "/shown.png", imageBytes(shown, Qt::white));
        const QString file = TestEnv::home() + "/insert.png";
        writeFile(file, imageBytes(inserted, Qt::red));
        QString title;
        FileChooser::setChooser([&](const FileChooser::Request &request) {
            title = request.title;
            return file;
        });
        QPointer<HomeworkImagePreview> window
            = openEditor(record("p", "shown.png", "shown.png"), true);
        // Cleared after the window has opened, so that lastPlacedImage() can find nothing but what
        // the click below places.
        Journal::clear();
        window->findChild<QPushButton *>("insertImageBtn")->click();
        QCOMPARE(title, QStringLiteral("Select image"));
        QCOMPARE(lastPlacedImage(), placed);
        QCOMPARE(painterOf(window)->tool(), VunPainter::Tool::Arrow);
        window->close();
    }

    void emoticonsAreInserted80Wide()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), true);
        Journal::clear();
        EmoticonMenu *menu = window->findChild<EmoticonMenu *>();
        // Emitting the menu's signal takes the place of a click on a symbol and runs the window's
        // handler before the next line.
        emit menu->selected(":/homework/images/homework/emotion/smile.svg");
        QCOMPARE(lastPlacedImage().width(), 80);
        QCOMPARE(painterOf(window)->getItemCount(), 1);
        QCOMPARE(window->buttonMode(), 1);
        window->close();
    }

    // The shot menu opens above its button on hover, stays while the pointer moves onto
    // it, and goes 100 ms after the pointer has left both.
    void hoverPopupFollowsThePointer()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), true);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPushButton *shot = window->findChild<QPushButton *>("m_shotBtn");
        QWidget *menu = window->findChild<QWidget *>("VunMenuCarpace");
        QVERIFY(menu);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(shot, &enter);
        QVERIFY(menu->isVisible());
        const QPoint buttonTop = shot->mapTo(window, QPoint(shot->width() / 2, 0));
        // QRect::bottom() is the last row inside the rectangle: a menu at y 100 and 50 high has
        // bottom 149, and 149 + 1 = 150 is the button's top when the two touch without a gap.
        QCOMPARE(menu->geometry().bottom() + 1, buttonTop.y());
        QVERIFY(qAbs(menu->geometry().center().x() - buttonTop.x()) <= 2); // centres round

        // The leave event carries no position, so the real cursor is put over the menu first. The
        // wait of 200 ms is twice the closing delay, long enough for a wrong closing to show.
        QCursor::setPos(menu->mapToGlobal(menu->rect().center()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(shot, &leave);
        QTest::qWait(200);
        QVERIFY(menu->isVisible());

        QCursor::setPos(window->mapToGlobal(QPoint(10, 100)));
        QApplication::sendEvent(shot, &leave);
        // Still visible right after the event: closing waits for the delay, which is what gives
        // the pointer time to reach the menu.
        QVERIFY(menu->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 1000);

        QApplication::sendEvent(shot, &enter);
        QVERIFY(menu->isVisible());
        // Leaving the menu itself closes it at once, without the delay that follows leaving the
        // button.
        QApplication::sendEvent(menu, &leave);
        QVERIFY(!menu->isVisible());
        window->close();
    }

    // Under the pointer a button is drawn with the hover image of its icon (blue strokes).
    void hoverDrawsTheHoverImage_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("iconWidth"); // the part of the button the icon is drawn in
        // clang-format off
        //                             name                      iconWidth
        QTest::newRow("drag")     << QByteArray("m_dragBtn")   << 36;
        QTest::newRow("select")   << QByteArray("m_selectBtn") << 36;
        QTest::newRow("back")     << QByteArray("m_backBtn")   << 14;
        // clang-format on
    }
    void hoverDrawsTheHoverImage()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, iconWidth);
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), false);
        const auto closer = qScopeGuard([&window] {
            if (window)
                window->close();
        });
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *button = window->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(button && button->isVisible());
        auto bluePixels = [button, iconWidth] {
            // Cuts the grab down to the icon's part at the left, so that blue in the rest of the
            // button is not counted.
            const QImage image = button->grab().toImage().copy(0, 0, iconWidth, button->height());
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Low red and limited green keep white and grey out: (40, 120, 255) counts,
                    // (255, 255, 255) does not.
                    count += c.blue() > 200 && c.red() < 90 && c.green() < 160 ? 1 : 0;
                }
            return count;
        };
        // An earlier row may have left the pointer over the button, so it is moved away first to
        // get a count without hover.
        QTest::mouseMove(window, QPoint(5, window->height() / 2));
        QTRY_VERIFY(!button->underMouse());
        QCOMPARE(bluePixels(), 0);
        QTest::mouseMove(button, QPoint(5, button->height() / 2));
        QTRY_VERIFY(button->underMouse());
        QVERIFY(bluePixels() > 5);
    }

    void hiddenScreenshotCancelledShowsWindowAndShell()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), true);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy shell(ImSignalObject::instance(), &ImSignalObject::hideImOnScreenshot);
        Journal::clear();
        // The window must hide before the picture is taken, and the drawing layer must be asked
        // exactly once. Cancelling has to undo the hiding just as a finished capture would end it,
        // or the user would be left without a window.
        QVERIFY(QMetaObject::invokeMethod(window, "onMenuShotWithHide"));
        QVERIFY(!window->isVisible());
        QCOMPARE(Journal::calls("VunPainter.cutPictureRequested").size(), 1);
        painterOf(window)->cancelCapture();
        QTRY_VERIFY(window->isVisible());
        // The shell gets a pair of signals: true to hide as the capture starts, false to come back
        // when it ends.
        QCOMPARE(shell.count(), 2);
        QCOMPARE(shell.at(0).first().toBool(), true);
        QCOMPARE(shell.at(1).first().toBool(), false);
        window->close();
    }

    void hiddenScreenshotWithoutDrawingLayerDoesNothing()
    {
        QPointer<HomeworkImagePreview> window = openEditor(editedRecord(), true);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // With the authority taken away there is no drawing layer to run a capture. The end of a
        // capture is what brings the window back, so neither the window nor the shell may be
        // hidden here.
        window->findChild<ImageViewer *>()->setAuthority(false);
        QSignalSpy shell(ImSignalObject::instance(), &ImSignalObject::hideImOnScreenshot);
        QVERIFY(QMetaObject::invokeMethod(window, "onMenuShotWithHide"));
        QVERIFY(window->isVisible());
        QCOMPARE(shell.count(), 0);
        window->close();
    }
};

VUN_TEST_MAIN(TestHomeworkImageEditor)
#include "tst_homeworkimageeditor.moc"
