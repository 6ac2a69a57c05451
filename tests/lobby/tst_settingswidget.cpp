// The settings window: its left menu, the controls and the settings behind them, the
// restart-bound settings, the hot keys and the menu-driven scrolling.
#include "buttonnamed.h"
#include "corekit/newfeaturetips.h"
#include "corekit/settinglocalaccount.h"
#include "corekit/vunsettings.h"
#include "journal.h"
#include "logonkit.h"
#include "pages/leftmenuitemdelegate.h"
#include "pages/leftmenumodel.h"
#include "pages/scrollwidget.h"
#include "pages/settingswidget.h"
#include "pages/settingswidgetleftmenu.h"
#include "processstarter.h"
#include "resourcepack.h"
#include "testenv.h"
#include "widgetkit/shortcutedit.h"
#include "widgetkit/vunmessagebox.h"
#include "windowaudit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>
#include <functional>

using Choose = std::function<void(SettingsWidget *, bool other)>;
using Store = std::function<void()>;
using Group = std::function<QButtonGroup *(SettingsWidget *)>;
using Act = std::function<void(SettingsWidget *)>;
using Read = std::function<QVariant()>;
using Tip = std::function<QLabel *(SettingsWidget *)>;
// Qt keeps test data columns as QVariant, so a std::function type must be declared a metatype
// before addColumn and QFETCH can carry it. The macro specialises a Qt template and therefore has
// to stay outside the anonymous namespace below.
Q_DECLARE_METATYPE(Choose)
Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(Group)
Q_DECLARE_METATYPE(Act)
Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(Tip)

namespace {

// The tests share this one instance with the window under test, so a value set by one test is
// still there in the next unless init() puts it back.
VunSettings *store()
{
    return VunSettings::instance();
}

// Writes a value into the settings file as another writer would, past the store's setters.
void writeRaw(const QString &key, const QVariant &value)
{
    // The object is local on purpose: the destructor of QSettings writes pending changes out, so
    // the value is in the file when the function returns.
    QSettings file(VunSettings::settingsFilePath(), QSettings::IniFormat);
    file.setValue(key, value);
}

// Gives -1 when no button is checked, so a group that was never loaded cannot pass for one whose
// button 0 is checked.
int checkedId(QButtonGroup *group)
{
    return group->checkedButton() ? group->id(group->checkedButton()) : -1;
}

// Uses click() rather than setChecked() because only a click also emits the clicked signals, as a
// user's would. The id must exist in the group, since button() returns null for an unknown one,
// and a disabled button ignores the click.
void clickId(QButtonGroup *group, int id)
{
    group->button(id)->click();
}

} // namespace

// Most tests build a fresh window, show it, drive its real controls and then compare the controls
// with the store. Message boxes and process starts are intercepted by the two hooks set in
// initTestCase(), so a test can choose the answer and count what happened without a user or a
// second process.
class TestSettingsWidget : public QObject
{
    Q_OBJECT

    // The service's style sheets, as the launcher holds them.
    VunResource resources;
    // These three fields link the hooks to the tests: a test sets the answer before it clicks,
    // then reads how many boxes were asked and what was started. init() resets them, so the counts
    // begin at zero for each data row.
    int boxes = 0;
    VunMessageBox::StandardButton answer = VunMessageBox::No;
    QList<QStringList> starts;

private slots:
    void initTestCase()
    {
        // The looks go on before any window exists, so the tests that compare geometry or painting
        // measure styled widgets.
        WindowAudit::applyClientLooks();
        VunMessageBox::setAnswerer([this](VunMessageBox *) {
            ++boxes;
            return int(answer);
        });
        ProcessStarter::setStarter([this](const QString &program, const QStringList &arguments) {
            // One entry per start, with the program first and its arguments after it, so
            // restartYes() can compare a whole start with a single list.
            starts << (QStringList { program } + arguments);
            return true;
        });
    }

    // Qt Test runs this before each data row, not just before each function. Without it the
    // outcome of a row would depend on which rows ran earlier, because the store outlives the
    // windows.
    void init()
    {
        boxes = 0;
        answer = VunMessageBox::No;
        starts.clear();
        VunCourseAutoLogin::instance()->setUrlString(QString());
        // The restart-bound values back to those in effect.
        store()->setTempDpiAdaptFlag(store()->getDpiAdaptFlag());
        // A temporary value equal to the one in effect means no restart is pending. restartBound()
        // relies on that start, as its first step expects neither a box nor a tip.
        store()->setTempRecordAudioBySystemFlag(store()->getRecordAudioBySystemFlag());
        store()->setTempSocketType(store()->getSocketType());
        store()->setTempCameraMode(store()->getCameraMode());
        // The hot key tests store combinations of their own, and hotKeyConflict() needs to begin
        // without a conflict.
        store()->restoreDefaultKey();
        // Classroom scope disables the FHD button. If an earlier row left it stored, the click in
        // the "fhd" row of controlsChange() would do nothing.
        store()->setRecordVideoByDesktopFlag(true);
    }

    // Role 10 holds the selected state and role 257 the dot, both as bool; the rest of the class
    // uses the same two numbers. 257 is one past Qt::UserRole, and the "user" row checks that
    // Qt::UserRole itself stays empty.
    void modelRoles_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("validIndex");
        QTest::addColumn<QVariant>("expected");
        //                           role                     valid  expected
        QTest::newRow("display") << int(Qt::DisplayRole) << true << QVariant("General");
        QTest::newRow("selected") << 10 << true << QVariant(true);
        QTest::newRow("dot") << 257 << true << QVariant(true);
        QTest::newRow("decoration") << int(Qt::DecorationRole) << true << QVariant();
        QTest::newRow("user") << int(Qt::UserRole) << true << QVariant();
        // Role 0 is Qt::DisplayRole, which does return text for a valid index, so the empty result
        // here can only come from the index.
        QTest::newRow("invalid index") << 0 << false << QVariant();
    }

    void modelRoles()
    {
        QFETCH(int, role);
        QFETCH(bool, validIndex);
        QFETCH(QVariant, expected);
        LeftMenuModel model;
        model.addItem("General", true, true);
        const QModelIndex index = validIndex ? model.index(0) : QModelIndex();
        QCOMPARE(model.data(index, role), expected);
    }

    // Three rows, all with a dot and row 0 selected, tell the effects apart. Choosing row 1
    // selects it and clears its dot, row 0 loses the selection but keeps its dot, and row 2 keeps
    // its dot too.
    void setCurrentRowClearsTheDot()
    {
        LeftMenuModel model;
        for (int row = 0; row < 3; ++row)
            model.addItem(QString::number(row), row == 0, true);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setCurrentRow(1, true);
        QCOMPARE(model.data(model.index(1), 10), QVariant(true));
        QCOMPARE(model.data(model.index(1), 257), QVariant(false));
        QCOMPARE(model.data(model.index(0), 10), QVariant(false));
        QCOMPARE(model.data(model.index(0), 257), QVariant(true));
        QCOMPARE(model.data(model.index(2), 257), QVariant(true));
        // Views repaint a row on dataChanged, so without the signal the menu would go on showing
        // the old selection and dot.
        QVERIFY(!changed.isEmpty());
        QVERIFY(!model.setData(model.index(0), "x", Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), true, 10));
    }

    void firstRowDotNeverShows()
    {
        // Other tests click menu rows, which marks sections as read. The marks are cleared before
        // the window is built so that rows 1 to 4 have a dot to show, whatever ran earlier.
        NewFeatureTips::instance()->reset("settings");
        SettingsWidget w;
        LeftMenuModel *model = w.m_leftMenu->menuModel();
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->data(model->index(0), 257), QVariant(false));
        for (int row = 1; row < 5; ++row)
            QCOMPARE(model->data(model->index(row), 257), QVariant(true));
        // Shown without being marked read.
        QVERIFY(!NewFeatureTips::instance()->isHaveRead("settings", "general"));
    }

    // The dot never covers its label: a label too long for the room before the dot ends
    // before it. The band around the dot is painted the same with the label as without one.
    void dotLeavesItsLabelReadable_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }

    // Paints two rows that differ only in their text, one with a label too long for the space and
    // one with none, and compares the images in two parts. The right part must be identical, so no
    // letter reaches the dot. The left part must differ, or a delegate that draws no text at all
    // would pass.
    void dotLeavesItsLabelReadable()
    {
        QFETCH(bool, selected);
        LeftMenuModel model;
        model.addItem(QStringLiteral("Repair Helper and more"), selected, true);
        model.addItem(QString(), selected, true);
        LeftMenuItemDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), QSize(160, 48));
        const auto paint = [&](int row) {
            QImage image(option.rect.size(), QImage::Format_RGB32);
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(row));
            return image;
        };
        const QImage labelled = paint(0), bare = paint(1);
        const QRect band(100, 0, 60, 48); // from a little before the dot to the row's end
        QCOMPARE(labelled.copy(band), bare.copy(band));
        QVERIFY(labelled.copy(0, 0, 100, 48) != bare.copy(0, 0, 100, 48)); // the label shows
    }

    // For the two-way flags, id 0 stands for true: Enter, system sound and desktop. Transport,
    // camera and hand-up ids equal the stored number, so transport has ids 1 and 2 and no 0.
    void controlsLoad_data()
    {
        QTest::addColumn<Store>("stored");
        QTest::addColumn<Group>("group");
        QTest::addColumn<int>("checked");
        const Group size = [](SettingsWidget *w) { return w->m_recordVideoResolutionGroup; };
        const Group transport = [](SettingsWidget *w) { return w->m_transProtocolGroup; };
        const Group camera = [](SettingsWidget *w) { return w->m_cameraModeGroup; };
        const Group send = [](SettingsWidget *w) { return w->m_sendActionGroup; };
        const Group audio = [](SettingsWidget *w) { return w->m_recordAudioGroup; };
        const Group scope = [](SettingsWidget *w) { return w->m_recordVideoMethodGroup; };
        const Group handup = [](SettingsWidget *w) { return w->m_handupSoundGroup; };
        // clang-format off
        //                      stored value                                                 control      checked id
        QTest::newRow("hd720")     << Store([] { store()->setRecordVideoResolution("hd720"); })  << size      << 0;
        QTest::newRow("hd1080")    << Store([] { store()->setRecordVideoResolution("hd1080"); }) << size      << 1;
        // Matching is case-sensitive or falls back: either way "HD720" ends at id 0. The other two
        // "other" rows store numbers that no button has, and the window then shows transport 2 for
        // a stored 7 and camera 0 for a stored 9.
        QTest::newRow("size other")<< Store([] { writeRaw("recordVideoResolution", "HD720"); })  << size      << 0;
        // Transport, camera and sound source are loaded from their temporary values, which hold
        // the user's latest choice, and not from the values in effect.
        QTest::newRow("tcp")       << Store([] { store()->setTempSocketType(1); })               << transport << 1;
        QTest::newRow("udp")       << Store([] { store()->setTempSocketType(2); })               << transport << 2;
        QTest::newRow("transport other") << Store([] { writeRaw("Temp/socketType", 7); })        << transport << 2;
        QTest::newRow("camera 0")  << Store([] { store()->setTempCameraMode(0); })               << camera    << 0;
        QTest::newRow("camera 1")  << Store([] { store()->setTempCameraMode(1); })               << camera    << 1;
        QTest::newRow("camera other") << Store([] { writeRaw("Temp/cameraMode", 9); })           << camera    << 0;
        QTest::newRow("enter")     << Store([] { store()->setUseEnterSendFlag(true); })          << send      << 0;
        QTest::newRow("ctrl enter")<< Store([] { store()->setUseEnterSendFlag(false); })         << send      << 1;
        QTest::newRow("system sound")   << Store([] { store()->setTempRecordAudioBySystemFlag(true); })  << audio << 0;
        QTest::newRow("software sound") << Store([] { store()->setTempRecordAudioBySystemFlag(false); }) << audio << 1;
        QTest::newRow("desktop")   << Store([] { store()->setRecordVideoByDesktopFlag(true); })  << scope     << 0;
        QTest::newRow("classroom") << Store([] { store()->setRecordVideoByDesktopFlag(false); }) << scope     << 1;
        QTest::newRow("handup 2")  << Store([] { store()->setHandupSoundValue(2); })             << handup    << 2;
        // clang-format on
    }

    void controlsLoad()
    {
        QFETCH(Store, stored);
        QFETCH(Group, group);
        QFETCH(int, checked);
        SettingsWidget w;
        // Runs after the window is built and before it is shown. A window that read its settings
        // only in its constructor would show old values here.
        stored();
        w.show();
        QCOMPARE(checkedId(group(&w)), checked);
        w.hide();
    }

    void controlsChange_data()
    {
        QTest::addColumn<Act>("change");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QVariant>("written");
        // The rows are built before any window exists, so they hold a pointer to the member, and
        // the returned Act applies it to the window that controlsChange() creates later.
        const auto toggle = [](QCheckBox *SettingsWidget::*box, bool on) {
            // The box is first forced to the opposite state so that the click always lands on the
            // wanted one. For on = true it is unchecked and the click checks it, whatever value
            // was loaded.
            return Act([box, on](SettingsWidget *w) {
                (w->*box)->setChecked(!on);
                (w->*box)->click();
            });
        };
        const auto id = [](QButtonGroup *SettingsWidget::*group, int id) {
            return Act([group, id](SettingsWidget *w) { clickId(w->*group, id); });
        };
        // clang-format off
        //                          change                                                  stored value read back                                             written
        QTest::newRow("sound on")   << toggle(&SettingsWidget::m_soundAlertCheckBox, true)   << Read([] { return store()->getSoundAlertFlag(); })               << QVariant(true);
        QTest::newRow("sound off")  << toggle(&SettingsWidget::m_soundAlertCheckBox, false)  << Read([] { return store()->getSoundAlertFlag(); })               << QVariant(false);
        QTest::newRow("notice off") << toggle(&SettingsWidget::m_classNoticeCheckBox, false) << Read([] { return store()->getClassAlert(); })                   << QVariant(false);
        QTest::newRow("eye care")   << toggle(&SettingsWidget::m_eyeCareCheckBox, true)      << Read([] { return store()->getEyeCareModeFlag(); })              << QVariant(true);
        QTest::newRow("x-way")      << toggle(&SettingsWidget::m_mulScreenCheckBox, true)    << Read([] { return store()->getMulScreenSharingNormalModeFlag(); }) << QVariant(true);
        QTest::newRow("auto login off") << toggle(&SettingsWidget::m_autoLoginCheckBox, false) << Read([] { return SettingLocalAccount::isAutoLogin(0); })   << QVariant(false);
        QTest::newRow("auto login on")  << toggle(&SettingsWidget::m_autoLoginCheckBox, true)  << Read([] { return SettingLocalAccount::isAutoLogin(0); })   << QVariant(true);
        QTest::newRow("hd")         << id(&SettingsWidget::m_recordVideoResolutionGroup, 0)  << Read([] { return store()->getRecordVideoResolution(); })        << QVariant("hd720");
        QTest::newRow("fhd")        << id(&SettingsWidget::m_recordVideoResolutionGroup, 1)  << Read([] { return store()->getRecordVideoResolution(); })        << QVariant("hd1080");
        QTest::newRow("ctrl enter") << id(&SettingsWidget::m_sendActionGroup, 1)             << Read([] { return store()->getUseEnterSendFlag(); })             << QVariant(false);
        QTest::newRow("enter")      << id(&SettingsWidget::m_sendActionGroup, 0)             << Read([] { return store()->getUseEnterSendFlag(); })             << QVariant(true);
        QTest::newRow("desktop")    << id(&SettingsWidget::m_recordVideoMethodGroup, 0)      << Read([] { return store()->getRecordVideoByDesktopFlag(); })     << QVariant(true);
        // For restart-bound rows the temporary value is read back. One of the two transport rows
        // differs from the value in effect and may ask about a restart; init() has set the answer
        // to No, and the choice must be stored all the same.
        QTest::newRow("tcp")        << id(&SettingsWidget::m_transProtocolGroup, 1)          << Read([] { return store()->getTempSocketType(); })               << QVariant(1);
        QTest::newRow("udp")        << id(&SettingsWidget::m_transProtocolGroup, 2)          << Read([] { return store()->getTempSocketType(); })               << QVariant(2);
        QTest::newRow("legacy camera") << id(&SettingsWidget::m_cameraModeGroup, 1)          << Read([] { return store()->getTempCameraMode(); })               << QVariant(1);
        QTest::newRow("software sound") << id(&SettingsWidget::m_recordAudioGroup, 1)        << Read([] { return store()->getTempRecordAudioBySystemFlag(); })  << QVariant(false);
        // clang-format on
    }

    void controlsChange()
    {
        QFETCH(Act, change);
        QFETCH(Read, read);
        QFETCH(QVariant, written);
        SettingsWidget w;
        w.show();
        change(&w);
        QCOMPARE(read(), written);
        w.hide();
    }

    // The starting values go into the store before show(), which loads them. Choosing the
    // classroom must then do three things at once: disable FHD, move the checked button to HD and
    // store "hd720", so that the window and the store never disagree.
    void classroomScopeSwitchesFhdToHd()
    {
        store()->setRecordVideoByDesktopFlag(true);
        store()->setRecordVideoResolution("hd1080");
        SettingsWidget w;
        w.show();
        QVERIFY(w.m_fhdButton->isChecked());
        QVERIFY(w.m_fhdButton->isEnabled());
        clickId(w.m_recordVideoMethodGroup, 1);
        QVERIFY(!store()->getRecordVideoByDesktopFlag());
        QVERIFY(!w.m_fhdButton->isEnabled());
        QCOMPARE(checkedId(w.m_recordVideoResolutionGroup), 0);
        QCOMPARE(store()->getRecordVideoResolution(), QString("hd720"));
        // Back to the desktop: FHD may be chosen again.
        clickId(w.m_recordVideoMethodGroup, 0);
        // Only the button's availability is checked here; the test makes no claim that the earlier
        // FHD choice returns.
        QVERIFY(w.m_fhdButton->isEnabled());
    }

    void hideSavesTheFile()
    {
        SettingsWidget w;
        w.show();
        // Going to 1 first makes the click on 0 a real change, even if "hd720" was already stored.
        clickId(w.m_recordVideoResolutionGroup, 1);
        clickId(w.m_recordVideoResolutionGroup, 0);
        w.hide();
        // The file is read as plain text straight after hide(), with no event loop in between, so
        // a save left to a later timer or event would be missed.
        QFile file(VunSettings::settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("recordVideoResolution=hd720"));
    }

    // Each Choose takes a flag: false picks the value in effect and true picks the other one. Rows
    // are thus written relative to the current settings and hold whichever value happens to be in
    // effect.
    void restartBound_data()
    {
        QTest::addColumn<Choose>("choose");
        QTest::addColumn<Tip>("tip");
        QTest::addColumn<Read>("temp");
        QTest::addColumn<QVariant>("other");
        const Choose dpi = [](SettingsWidget *w, bool other) {
            // On two bools, != works as exclusive or. With the flag in effect true, other = false
            // gives true (the same value) and other = true gives false (the opposite).
            const bool value = other != store()->getDpiAdaptFlag();
            w->m_dpiAdaptCheckBox->setChecked(!value);
            w->m_dpiAdaptCheckBox->click();
        };
        const Choose audio = [](SettingsWidget *w, bool other) {
            const bool system = other != store()->getRecordAudioBySystemFlag();
            clickId(w->m_recordAudioGroup, system ? 0 : 1);
        };
        const Choose transport = [](SettingsWidget *w, bool other) {
            const int inEffect = store()->getSocketType();
            // The values are 1 and 2, so 3 minus one gives the other: 3 - 1 = 2 and 3 - 2 = 1. The
            // camera modes are 0 and 1 and use 1 minus the value in the same way.
            clickId(w->m_transProtocolGroup, other ? 3 - inEffect : inEffect);
        };
        const Choose camera = [](SettingsWidget *w, bool other) {
            const int inEffect = store()->getCameraMode();
            clickId(w->m_cameraModeGroup, other ? 1 - inEffect : inEffect);
        };
        // clang-format off
        //                      choose      restart tip                                                  temporary value read back                                               the other value
        QTest::newRow("dpi")       << dpi       << Tip([](SettingsWidget *w) { return w->m_dpiRestartTip; })           << Read([] { return store()->getTempDpiAdaptFlag(); })             << QVariant(!store()->getDpiAdaptFlag());
        QTest::newRow("audio")     << audio     << Tip([](SettingsWidget *w) { return w->m_recordAudioRestartTip; })   << Read([] { return store()->getTempRecordAudioBySystemFlag(); }) << QVariant(!store()->getRecordAudioBySystemFlag());
        QTest::newRow("transport") << transport << Tip([](SettingsWidget *w) { return w->m_transProtocolRestartTip; }) << Read([] { return store()->getTempSocketType(); })              << QVariant(3 - store()->getSocketType());
        QTest::newRow("camera")    << camera    << Tip([](SettingsWidget *w) { return w->m_cameraModeRestartTip; })    << Read([] { return store()->getTempCameraMode(); })              << QVariant(1 - store()->getCameraMode());
        // clang-format on
    }

    // Three steps on one window: choose the value in effect, choose the other and answer No, then
    // go back. The tip follows the difference between the temporary value and the one in effect,
    // while the question is asked only on moving away from the latter.
    void restartBound()
    {
        QFETCH(Choose, choose);
        QFETCH(Tip, tip);
        QFETCH(Read, temp);
        QFETCH(QVariant, other);
        SettingsWidget w;
        w.show();

        choose(&w, false);
        QCOMPARE(boxes, 0);
        // isHidden() looks at the label's own hide state. isVisible() would also be false when a
        // parent is hidden, which would prove nothing about the tip.
        QVERIFY(tip(&w)->isHidden());

        answer = VunMessageBox::No;
        choose(&w, true);
        QCOMPARE(boxes, 1);
        QVERIFY(!tip(&w)->isHidden());
        QCOMPARE(temp(), other);
        QVERIFY(starts.isEmpty());
        QVERIFY(w.isVisible());

        // The count stays at 1: going back to the value in effect needs no restart, so nothing is
        // asked and the tip goes away.
        choose(&w, false);
        QCOMPARE(boxes, 1);
        QVERIFY(tip(&w)->isHidden());
    }

    void restartYes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("arguments");
        const QString url = "pelrow://open?classId=12&token=secret";
        //                         start URL  restart arguments
        QTest::newRow("url") << url << QStringList { url, "Restart" };
        QTest::newRow("no url") << QString() << QStringList();
        // An https address is not taken as a start URL, so the program restarts as if none had
        // been set: no arguments, not even "Restart".
        QTest::newRow("invalid url") << QString("https://x/") << QStringList();
    }

    // Answering Yes must emit forceClose once, close the window and start this same program
    // exactly once. In the "url" row the recorded start is the program path, the URL and then
    // "Restart".
    void restartYes()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, arguments);
        VunCourseAutoLogin::instance()->setUrlString(url);
        SettingsWidget w;
        w.show();
        QSignalSpy forceClose(&w, &SettingsWidget::forceClose);
        answer = VunMessageBox::Yes;
        clickId(w.m_cameraModeGroup, 1 - store()->getCameraMode());
        QCOMPARE(boxes, 1);
        QCOMPARE(forceClose.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(starts,
                 QList<QStringList> { QStringList { QCoreApplication::applicationFilePath() }
                                      + arguments });
        QSettings file(VunSettings::settingsFilePath(), QSettings::IniFormat);
        // The choice is stored under the temporary key while getCameraMode() still returns the old
        // mode, which is why the expected value can be worked out from it after the restart was
        // requested.
        QCOMPARE(file.value("Temp/cameraMode").toInt(), 1 - store()->getCameraMode());
    }

    void hotKeyConflict()
    {
        SettingsWidget w;
        w.show();
        QVERIFY(w.m_openQuorvelConflictLabel->isHidden());
        // The screen-shot key already has it.
        w.m_openQuorvelEdit->setKeySequence(store()->getScreenShotKey());
        QVERIFY(!w.m_openQuorvelConflictLabel->isHidden());
        // Hiding and showing loads the page again, and the conflict has to be found again then,
        // not only at the moment a key is edited.
        w.hide();
        w.show();
        QVERIFY(!w.m_openQuorvelConflictLabel->isHidden());
        w.m_openQuorvelEdit->setKeySequence(QKeySequence("Ctrl+Alt+W"));
        QVERIFY(w.m_openQuorvelConflictLabel->isHidden());
        QCOMPARE(store()->getOpenQuorvelKey(), QKeySequence("Ctrl+Alt+W"));
    }

    void defaultHotKeys()
    {
        // Stores Ctrl+Enter so that the send group starts at id 1 and its move to id 0 after the
        // click can be seen.
        store()->setUseEnterSendFlag(false);
        SettingsWidget w;
        w.show();
        w.m_openQuorvelEdit->setKeySequence(QKeySequence("Ctrl+Alt+W"));
        w.m_screenShotEdit->setKeySequence(QKeySequence("Ctrl+Alt+W"));
        // The first edit took a free combination and the second repeats it, so the label appears
        // at the edit that was changed last.
        QVERIFY(!w.m_screenShotConflictLabel->isHidden());
        QCOMPARE(checkedId(w.m_sendActionGroup), 1);

        QPushButton *defaults = buttonNamed(&w, "Default HotKeys");
        QVERIFY(defaults);
        defaults->click();
        QCOMPARE(store()->getOpenQuorvelKey(), QKeySequence("Ctrl+Alt+Q"));
        QCOMPARE(store()->getScreenShotKey(), QKeySequence("Ctrl+Alt+A"));
        QCOMPARE(w.m_openQuorvelEdit->keySequence(), QKeySequence("Ctrl+Alt+Q"));
        QCOMPARE(w.m_screenShotEdit->keySequence(), QKeySequence("Ctrl+Alt+A"));
        QVERIFY(w.m_openQuorvelConflictLabel->isHidden());
        QVERIFY(w.m_screenShotConflictLabel->isHidden());
        QCOMPARE(checkedId(w.m_sendActionGroup), 0);
        // The button moves the shown send choice to Enter but does not write that flag, unlike the
        // two hot keys, which are reset in the store as well.
        QVERIFY(!store()->getUseEnterSendFlag());
    }

    void menuClickScrolls()
    {
        SettingsWidget w;
        w.show();
        // Click positions and box offsets are only meaningful once the window is laid out and on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QScrollBar *bar = w.m_rightScrollArea->verticalScrollBar();
        LeftMenuModel *model = w.m_leftMenu->menuModel();
        // The order starts away from row 0 and never repeats a row, so the bar has to move at each
        // click. That matters because the flag raised by a click is cleared by the scroll that
        // follows.
        for (int row : { 3, 1, 2 }) {
            const QModelIndex index = model->index(row);
            QTest::mouseClick(w.m_leftMenu->viewport(), Qt::LeftButton, {},
                              w.m_leftMenu->visualRect(index).center());
            const QList<QGroupBox *> boxes { w.m_generalBox, w.m_hotKeyBox, w.m_fileBox,
                                             w.m_advancedBox, w.m_repairBox };
            // A section is brought to 23 pixels below the top edge, unless the page ends first.
            // With a maximum of 400, a box at y = 300 gives 277, and one at y = 500 would need 477
            // and gets 400.
            QCOMPARE(bar->value(), qMin(bar->maximum(), boxes[row]->y() - 23));
            QVERIFY(!w.m_menuScroll);
            for (int other = 0; other < 5; ++other)
                QCOMPARE(model->data(model->index(other), 10).toBool(), other == row);
            QVERIFY(NewFeatureTips::instance()->isHaveRead("settings",
                                                           SettingsWidget::sectionKeys()[row]));
        }

        // The bar is there already: the flag waits for the next scroll, which it swallows.
        QTest::mouseClick(w.m_leftMenu->viewport(), Qt::LeftButton, {},
                          w.m_leftMenu->visualRect(model->index(2)).center());
        QVERIFY(w.m_menuScroll);
        bar->setValue(0);
        QVERIFY(!w.m_menuScroll);
        QCOMPARE(model->data(model->index(2), 10).toBool(), true);
        // The scroll to 0 only used up the flag and left row 2 selected. This next one is treated
        // as the user's own and selects the section in view. It needs a value other than 0, as a
        // scroll bar emits nothing when its value stays the same.
        bar->setValue(1);
        QCOMPARE(model->data(model->index(0), 10).toBool(), true);
    }

    void bottomChoosesRepair()
    {
        SettingsWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QScrollBar *bar = w.m_rightScrollArea->verticalScrollBar();
        // The bar is moved directly, with no menu click before it, so no flag is pending and the
        // scroll itself chooses the row.
        bar->setValue(bar->maximum());
        // Both of the last two sections must be in view, or the case would not be tested: at the
        // very bottom the last row wins, although the section above it is still visible.
        QVERIFY(!w.m_advancedBox->visibleRegion().isEmpty());
        QVERIFY(!w.m_repairBox->visibleRegion().isEmpty());
        LeftMenuModel *model = w.m_leftMenu->menuModel();
        QCOMPARE(model->data(model->index(4), 10).toBool(), true);
        QCOMPARE(model->data(model->index(3), 10).toBool(), false);
    }

    // The scroll area takes the page only when the window is first shown, and by the time
    // the window is shown, before any event is served, the page is in it at its full height.
    void pageIsInPlaceOnceShown()
    {
        SettingsWidget w;
        // There is deliberately no wait for exposure here, since waiting would serve events and
        // hide a page that is only put in place or sized later.
        w.show();
        QCOMPARE(w.m_rightScrollArea->widget(), w.m_scrollWidget);
        QVERIFY(w.m_scrollWidget->isVisible());
        QCOMPARE(w.m_scrollWidget->height(), w.m_scrollWidget->sizeHint().height());
        QVERIFY(w.m_rightScrollArea->verticalScrollBar()->maximum() > 0);

        // A second show must neither replace the page nor change its height.
        w.hide();
        w.show();
        QCOMPARE(w.m_rightScrollArea->widget(), w.m_scrollWidget);
        QCOMPARE(w.m_scrollWidget->height(), w.m_scrollWidget->sizeHint().height());
    }

    // Each section brought into view from the menu, with its restart tips and conflict
    // labels shown: the title bar's glyphs, the texts and the buttons are drawn whole.
    void windowIsDrawnWhole()
    {
        SettingsWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.m_openQuorvelEdit->setKeySequence(store()->getScreenShotKey());
        // The tips are shown by hand through their shared object name. Making them appear by
        // changing settings would bring up the restart question each time.
        for (QLabel *label : w.findChildren<QLabel *>("restartTipLabel"))
            label->show();
        LeftMenuModel *model = w.m_leftMenu->menuModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            QTest::mouseClick(w.m_leftMenu->viewport(), Qt::LeftButton, {},
                              w.m_leftMenu->visualRect(model->index(row)).center());
            // The audit sits inside the loop because only the section scrolled into view is on
            // screen at a time.
            VUN_AUDIT_WINDOW(&w);
        }
    }
};

VUN_TEST_MAIN(TestSettingsWidget)
#include "tst_settingswidget.moc"
