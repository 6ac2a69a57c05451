// The profile completion dialog against the offline engines: which calls a completion makes
// (journal), the answers it shows, and what it does with a lost link or while hidden.
#include "enginecore.h"
#include "journal.h"
#include "pages/avatarbutton.h"
#include "pages/setavatarwidget.h"
#include "portraitkit.h"
#include "testenv.h"
#include "webgateway.h"
#include "webgateway/webproxyerror.h"
#include "widgetkit.h"
#include "windowaudit.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using VunEngine::CoreEngine;
using VunEngine::CoreEngineControl;
using VunEngine::DemoUser;
using VunEngine::WebProxyEngine;

namespace {

// The calls a completion sends to the service, in order.
QStringList serviceCalls()
{
    QStringList calls;
    const QStringList all = Journal::calls();
    for (const QString &call : all) {
        // Leaves out the engine's local calls, such as CoreEngine.setUploadedAvatar, so that tests
        // can compare the whole list with the requests they expect.
        if (call == "WebProxyEngine.requestSetUserAvatar" || call == "CoreEngine.setUserInfo")
            calls << call;
    }
    return calls;
}

// Unlike serviceCalls(), this keeps the arguments. The entries stay in journal order, so last() is
// the latest call.
QList<Journal::Entry> entriesOf(const QString &name)
{
    QList<Journal::Entry> found;
    const QList<Journal::Entry> all = Journal::entries();
    for (const Journal::Entry &entry : all)
        if (entry.call == name)
            found << entry;
    return found;
}

// Decodes the first argument of the latest upload. The image is null when nothing was uploaded or
// the bytes cannot be decoded, so completion() checks isNull() before it compares pixels.
QImage uploadedImage()
{
    const QList<Journal::Entry> uploads = entriesOf("WebProxyEngine.requestSetUserAvatar");
    if (uploads.isEmpty())
        return {};
    return QImage::fromData(uploads.last().args.value(0).toByteArray(), "PNG");
}

// QImage's == is false for images of different formats even when their pixels look alike. Bringing
// both sides to RGB32 leaves just size and colours to compare.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Answers the avatar editor's dialog when it runs: picks demo picture `index` and clicks OK.
void chooseDemoPictureWhenAsked(int index)
{
    // Must be called before the click that opens the editor. That click returns when the modal
    // dialog has ended, so the timer has to be pending already and fires inside the dialog's own
    // event loop.
    QTimer::singleShot(0, [index] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *editor = modal ? modal->findChild<MakeAvatarWidget *>() : nullptr;
        // A failing QVERIFY here records the failure and leaves the lambda, not the test function
        // that armed the timer.
        QVERIFY(editor);
        editor->choose(index);
        emit editor->clickBtnOk();
    });
}

} // namespace

// Each test row builds its own dialog through showDialogFor() and loses it in cleanup(). The
// engines, the journal and the last tool tip are shared by all rows, which is why init() resets
// them.
class TestSetAvatarWidget : public QObject
{
    Q_OBJECT

    SetAvatarWidget *dialog = nullptr;
    // Number of back() signals since init(). Tests compare it exactly, so a dialog that went back
    // twice would be noticed.
    int backs = 0;

    // Found by type alone, so a second QLineEdit in the dialog could change which one the tests
    // type into.
    QLineEdit *nicknameEdit() const { return dialog->findChild<QLineEdit *>(); }
    QPushButton *button(const char *name) const
    {
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Signs in a user with or without nickname and photo, and shows a new dialog.
    void showDialogFor(const QString &nickname, bool hasAvatar)
    {
        // The profile fields get recognisable values because completion() later checks that
        // setUserInfo carries them through unchanged.
        DemoUser user = CoreEngineControl::demoUser("newcomer");
        user.nickname = nickname;
        user.hasAvatar = hasAvatar;
        user.profileText = "Teaches maths";
        user.profileFlag = 2;
        user.profileDate = QDate(1990, 4, 7);
        user.profileSecondFlag = 1;
        user.profileSecondText = "Lisbon";
        // The user is signed in, and the events this queued are delivered, before the dialog is
        // built. The dialog therefore starts from a settled user.
        CoreEngineControl::signIn(user);
        QCoreApplication::processEvents();
        dialog = new SetAvatarWidget;
        connect(dialog, &SetAvatarWidget::back, this, [this] { ++backs; });
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }

    // Clears the journal right before the click, so calls made by signing in or showing the dialog
    // are not counted. It does not wait for the service's answer; callers do that with QTRY_
    // checks.
    void complete()
    {
        QVERIFY(button("btnComplete_meeting")->isEnabled());
        Journal::clear();
        QTest::mouseClick(button("btnComplete_meeting"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { WindowAudit::applyClientLooks(); }

    void init()
    {
        backs = 0;
        // The answers that let a completion succeed. Tests of a refusal replace them after this,
        // before they call complete().
        CoreEngineControl::setUserInfoAnswer(0);
        WebProxyEngine::setSetUserAvatarAnswer(0, 1);
        // The last tool tip text outlives the dialog that showed it. Without this,
        // answersWhileHiddenAreIgnored() could find the text of an earlier test.
        QCustomToolTip::clearLast();
        Journal::clear();
    }

    void cleanup()
    {
        // Also runs after a failed test. windowGoneWhileChoosingPhoto() sets the pointer to null
        // itself, and deleting null does nothing.
        delete dialog;
        dialog = nullptr;
    }

    void completion_data()
    {
        QTest::addColumn<bool>("photoKnown");
        QTest::addColumn<bool>("photoChosen");
        QTest::addColumn<bool>("nicknameChanged");
        QTest::addColumn<QStringList>("calls");

        // The upload comes first in each row that has both calls. The user info follows when the
        // nickname changed.
        const QString upload = "WebProxyEngine.requestSetUserAvatar";
        const QString info = "CoreEngine.setUserInfo";
        // clang-format off
        //                                        known    chosen   changed  calls
        QTest::newRow("known photo, same nick")   << true  << false << false << QStringList { upload };
        QTest::newRow("known photo, new nick")    << true  << false << true  << QStringList { upload, info };
        QTest::newRow("chosen photo, same nick")  << false << true  << false << QStringList { upload };
        QTest::newRow("chosen photo, new nick")   << false << true  << true  << QStringList { upload, info };
        QTest::newRow("both photos, new nick")    << true  << true  << true  << QStringList { upload, info };
        QTest::newRow("no photo, new nick")       << false << false << true  << QStringList { info };
        // With no photo to upload, the user info is sent even though nothing changed, so the
        // completion still gets an answer and can go back.
        QTest::newRow("no photo, same nick")      << false << false << false << QStringList { info };
        // clang-format on
    }

    void completion()
    {
        QFETCH(bool, photoKnown);
        QFETCH(bool, photoChosen);
        QFETCH(bool, nicknameChanged);
        QFETCH(QStringList, calls);

        showDialogFor("Ann", photoKnown);
        // Taken before the editor can run, so it is the picture the user had on signing in.
        const QImage known
            = AvatarManager::instance().getUserAvatar(CoreEngine::instance()->getUid()).toImage();
        if (photoChosen) {
            chooseDemoPictureWhenAsked(1);
            QTest::mouseClick(dialog->findChild<AvatarButton *>(), Qt::LeftButton);
        }
        // Spaces at both ends and a run of three inside: the "Ann Lee" expected below needs both
        // trimming and collapsing.
        if (nicknameChanged)
            nicknameEdit()->setText("  Ann   Lee ");
        complete();
        QTRY_COMPARE(backs, 1);
        QCOMPARE(serviceCalls(), calls);

        if (calls.contains("WebProxyEngine.requestSetUserAvatar")) {
            const QImage sent = uploadedImage();
            QVERIFY(!sent.isNull());
            // A second editor with the same choice gives the expected picture. In the row with
            // both photos this shows that the chosen one wins over the known one.
            if (photoChosen) {
                MakeAvatarWidget editor;
                editor.choose(1);
                QCOMPARE(rgb(sent), rgb(editor.getPixmap().toImage()));
            } else {
                QCOMPARE(rgb(sent), rgb(known));
            }
            // The uploaded avatar has to be stored before its arrival is announced.
            const QStringList all = Journal::calls();
            QVERIFY(all.indexOf("CoreEngine.setUploadedAvatar")
                    < all.indexOf("CoreEngine.notifyAvatarUploaded"));
            // indexOf() gives -1 for a missing call, which would pass the order check above, so
            // the presence of setUploadedAvatar is checked on its own.
            QVERIFY(all.contains("CoreEngine.setUploadedAvatar"));
        }
        const QList<Journal::Entry> infos = entriesOf("CoreEngine.setUserInfo");
        if (!infos.isEmpty()) {
            // The nickname simplified; every other field passed on as it was.
            QCOMPARE(infos.last().args,
                     (QVariantList { nicknameChanged ? "Ann Lee" : "Ann", "Teaches maths", 2,
                                     "1990-04-07", 1, "Lisbon" }));
        }
    }

    void blankNicknameSendsNothing()
    {
        showDialogFor("", false);
        // Not empty as typed, but empty once simplified. The button stays enabled for it and the
        // refusal comes on the click.
        nicknameEdit()->setText("   ");
        complete();
        QCOMPARE(QCustomToolTip::lastText(), QString("not null"));
        // Gives a queued request the chance to reach the journal before its absence is checked.
        QCoreApplication::processEvents();
        QCOMPARE(serviceCalls(), QStringList());
        QCOMPARE(backs, 0);
    }

    void userInfoErrors_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("text");
        // clang-format off
        //                            code           text
        QTest::newRow("8")         << 8u         << "protocol field analytical faul";
        QTest::newRow("9")         << 9u         << "database access error";
        QTest::newRow("0x3010003") << 0x3010003u << "nickname contains sensitive words";
        QTest::newRow("0x3010004") << 0x3010004u << "nickname contains sensitive words";
        // A code without a text of its own gets the general one.
        QTest::newRow("other")     << 5u         << "set user infomation error";
        // clang-format on
    }

    void userInfoErrors()
    {
        QFETCH(uint, code);
        QFETCH(QString, text);
        // Without a photo the completion sends just setUserInfo, so the text shown can come from
        // no other answer.
        showDialogFor("", false);
        CoreEngineControl::setUserInfoAnswer(code);
        nicknameEdit()->setText("Ann");
        complete();
        QTRY_COMPARE(QCustomToolTip::lastText(), text);
        // After an error the dialog stays, with the spinner stopped, so the user can try again.
        QCOMPARE(backs, 0);
        QVERIFY(!dialog->findChild<WaitingSpinnerWidget *>()->isSpinning());
    }

    void uploadRefusedShowsGatewayText()
    {
        showDialogFor("Ann", true);
        // The photo is known and the nickname unchanged, so the upload is the one request, and its
        // refusal decides the outcome.
        WebProxyEngine::setSetUserAvatarAnswer(0, 3);
        complete();
        QTRY_COMPARE(QCustomToolTip::lastText(),
                     VunEngine::WebProxyError::convertSetUserAvatarError(0, 3));
        QCOMPARE(serviceCalls(), QStringList { "WebProxyEngine.requestSetUserAvatar" });
        // A refused picture must not become the local avatar.
        QVERIFY(!Journal::calls().contains("CoreEngine.setUploadedAvatar"));
        QCOMPARE(backs, 0);
        QCOMPARE(nicknameEdit()->text(), QString("Ann"));
    }

    void lostLinkDisablesComplete()
    {
        showDialogFor("Ann", false);
        QVERIFY(button("btnComplete_meeting")->isEnabled());
        CoreEngineControl::linkLost();
        QTRY_VERIFY(!button("btnComplete_meeting")->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>("labelNetworkError")->text(),
                 QString("Failed to connect to server"));
        // Editing the nickname must not enable the button again while the link is down.
        nicknameEdit()->setText("Bea");
        QVERIFY(!button("btnComplete_meeting")->isEnabled());
        CoreEngineControl::linkBack();
        QTRY_VERIFY(button("btnComplete_meeting")->isEnabled());
        QVERIFY(dialog->findChild<QLabel *>("labelNetworkError")->text().isEmpty());
    }

    void answersWhileHiddenAreIgnored()
    {
        showDialogFor("", false);
        CoreEngineControl::setUserInfoAnswer(9);
        nicknameEdit()->setText("Ann");
        complete();
        // Hidden before the answer is handled. Code 9 would otherwise show "database access
        // error", as in userInfoErrors().
        dialog->hide();
        QTest::qWait(50);
        // Shows that the request did go out, so the missing tool tip comes from hiding and not
        // from a completion that never started.
        QCOMPARE(serviceCalls(), QStringList { "CoreEngine.setUserInfo" });
        QVERIFY(QCustomToolTip::lastText().isEmpty());
        QCOMPARE(backs, 0);
    }

    void avatarArrivingAfterShowingIsUploaded()
    {
        showDialogFor("Ann", false);
        // The engine's avatar answer comes after the dialog was shown.
        QImage late(40, 40, QImage::Format_RGB32);
        late.fill(QColor("#123456"));
        AvatarManager::instance().setAvatar(CoreEngine::instance()->getUid(), late);
        complete();
        QTRY_COMPARE(backs, 1);
        QCOMPARE(serviceCalls(), QStringList { "WebProxyEngine.requestSetUserAvatar" });
        // PNG is lossless, so the 40 by 40 picture must come back pixel for pixel, without
        // scaling.
        QCOMPARE(rgb(uploadedImage()), late);
    }

    // The owner deletes the window when the main window goes, which may happen while the
    // avatar editor's dialog runs its own loop.
    void windowGoneWhileChoosingPhoto()
    {
        showDialogFor("Ann", false);
        // Becomes null when the window is destroyed, which makes the deletion observable without
        // touching the dead object.
        QPointer<SetAvatarWidget> window = dialog;
        QTimer::singleShot(0, [window] {
            QVERIFY(QApplication::activeModalWidget());
            // Posted from inside the editor's loop and handled by that loop, so the window goes
            // while the code that opened the editor is still on the stack.
            window->deleteLater();
        });
        // Just the press is sent. When it returns the button is gone with its window, and the
        // release that mouseClick() adds would go to a deleted widget.
        QTest::mousePress(dialog->findChild<AvatarButton *>(), Qt::LeftButton);
        // The window is deleted by its own deferred event, so cleanup() must not delete it again.
        dialog = nullptr;
        QTRY_VERIFY(!window);
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void closeOnlyHidesSkipGoesBack()
    {
        showDialogFor("Ann", false);
        QTest::mouseClick(button("btnClose"), Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        QCOMPARE(backs, 0);
        // Closing left the object alive, so the same dialog can be shown again and used.
        dialog->show();
        QTest::mouseClick(button("btnSkip"), Qt::LeftButton);
        QCOMPARE(backs, 1);
    }

    // With and without a photo: the title glyphs, fields and buttons are drawn whole.
    void dialogIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("hasAvatar");
        QTest::newRow("photo") << true;
        QTest::newRow("no photo") << false;
    }
    void dialogIsDrawnWhole()
    {
        QFETCH(bool, hasAvatar);
        showDialogFor("Ann", hasAvatar);
        VUN_AUDIT_WINDOW(dialog);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here,
// after the class.
VUN_TEST_MAIN(TestSetAvatarWidget)
#include "tst_setavatarwidget.moc"
