// The settings window's five section boxes and the slots that write their settings.
#include "corekit/settinglocalaccount.h"
#include "corekit/vunsettings.h"
#include "enginecore/coreengine.h"
#include "handlesignals.h"
#include "scrollwidget.h"
#include "settingswidget.h"
#include "widgetkit/shortcutedit.h"
#include "widgetkit/vunplaintextlabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Passing the box to the constructor installs the layout on it. Spacing is zero, so each gap in a
// section comes from an explicit addSpacing call, and a new row has to bring its own.
QVBoxLayout *sectionLayout(QGroupBox *box)
{
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(40, 30, 10, 7);
    layout->setSpacing(0);
    return layout;
}

// A group of radio buttons sits indented under its title.
QVBoxLayout *indentedGroup(QVBoxLayout *section, int rightMargin = 0)
{
    // Built without a parent: addLayout below hands it to the section's layout, which then owns
    // it. Buttons put in it still become children of the section's box. The indent is visual only;
    // which buttons exclude one another is decided by their QButtonGroup.
    auto *group = new QVBoxLayout;
    group->setContentsMargins(20, 0, rightMargin, 0);
    group->setSpacing(0);
    section->addLayout(group);
    return group;
}

// The boxed sizes beside a font size choice, read once from the resources.
const QString &fontSizeLabelSheet()
{
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/im/qss/fontsizelabel.qss"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return sheet;
}

} // namespace

void SettingsWidget::initBasicSetWidget()
{
    m_generalBox = createGroupBox(tr("General"));
    QVBoxLayout *layout = sectionLayout(m_generalBox);

    m_autoRunCheckBox
        = createCheckBox(tr("Auto run when system starts"), &SettingsWidget::setAutoStartChange);
    layout->addWidget(m_autoRunCheckBox);
    layout->addSpacing(12);
    m_autoLoginCheckBox = createCheckBox(tr("Auto login"), &SettingsWidget::autoLoginChange);
    layout->addWidget(m_autoLoginCheckBox);
    layout->addSpacing(12);
    m_soundAlertCheckBox
        = createCheckBox(tr("New message sound"), &SettingsWidget::soundAlertChange);
    layout->addWidget(m_soundAlertCheckBox);
    layout->addSpacing(12);
    m_classNoticeCheckBox = createCheckBox(tr("Lesson notice"), &SettingsWidget::classNoticeChange);
    layout->addWidget(m_classNoticeCheckBox);
    layout->addSpacing(12);
    m_dpiAdaptCheckBox = createCheckBox(tr("DPI adaptive (only support one and only one monitor)"),
                                        &SettingsWidget::dpiAdaptChange);
    layout->addWidget(m_dpiAdaptCheckBox);
    layout->addSpacing(5);
    m_dpiRestartTip = createRestartTipLabel();
    m_dpiRestartTip->hide();
    layout->addWidget(m_dpiRestartTip);
    layout->addSpacing(5);
    m_eyeCareCheckBox = createCheckBox(tr("EyeCare Mode"), &SettingsWidget::eyeCareModeChange);
    layout->addWidget(m_eyeCareCheckBox);
    layout->addSpacing(30);

    layout->addWidget(
        createTitleLabel(tr("Turn on the audio cues of students' hands in the classroom")));
    layout->addSpacing(5);
    m_handupSoundGroup = new QButtonGroup(this);
    const QStringList sounds { tr("Nothing"), tr("Ding"), tr("Drops of dong"), tr("Ding-dong") };
    for (int id = 0; id < sounds.size(); ++id) {
        // Every row after the first has 6 pixels of its own above it, besides the
        // section's 5 between rows.
        if (id > 0) {
            layout->addSpacing(5);
            layout->addSpacing(6);
        }
        layout->addWidget(createHandupSoundRow(id, sounds[id]));
    }
    connect(m_handupSoundGroup, &QButtonGroup::idClicked, this, &SettingsWidget::handupSoundChange);
    connect(this, &SettingsWidget::playHandupSoundSignal, this, &SettingsWidget::playHandupSound);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(tr("Font size of Text Box in the classroom")));
    layout->addSpacing(5);
    // A group of radio buttons, indented under its title as every group is.
    auto *options = new QVBoxLayout;
    options->setContentsMargins(20, 0, 0, 0);
    options->setSpacing(2);
    options->addSpacing(5);
    auto *fontGroup = new QButtonGroup(this);
    QList<QLabel *> sizeLabels;
    VunSettings *settings = VunSettings::instance();
    const QList<QList<int>> entries = settings->getAllTextFontSize();
    const int current = settings->getTextFontValue();
    for (int i = 0; i < entries.size(); ++i) {
        QRadioButton *option = createRadioButton(QString());
        fontGroup->addButton(option, i);
        option->setChecked(i == current);
        auto *row = new QHBoxLayout(option);
        row->setContentsMargins(24, 0, 0, 0);
        row->setSpacing(0);
        for (int n = 0; n < entries[i].size(); ++n) {
            auto *size = new QLabel(QString::number(entries[i][n]), option);
            size->setFixedWidth(26);
            size->setAlignment(Qt::AlignCenter);
            size->setProperty("joined", n > 0);
            sizeLabels.append(size);
            row->addWidget(size);
        }
        row->addStretch();
        options->addWidget(option);
        options->addSpacing(10);
    }
    connect(fontGroup, &QButtonGroup::idClicked, this, &SettingsWidget::fontSizeChanged);
    layout->addLayout(options);
    // Each size label carries a sheet of its own, set once the options are in the box:
    // moving a widget with a sheet of its own into another parent works its rules out
    // again.
    for (QLabel *size : qAsConst(sizeLabels))
        size->setStyleSheet(fontSizeLabelSheet());
    layout->addSpacing(30);
}

// Builds the Hotkeys box: two shortcut rows, the choice of the key that sends a message, and the
// button that resets them. Each shortcut edit is paired with a conflict label that its finish slot
// shows or hides.
void SettingsWidget::initHotKeySetWidget()
{
    m_hotKeyBox = createGroupBox(tr("Hotkeys"));
    QVBoxLayout *layout = sectionLayout(m_hotKeyBox);

    // Lays out one shortcut: the title above, then the edit with its conflict label to the right.
    // The stretch keeps both at the left edge. `after` is the gap below the row: 12 pixels between
    // the two shortcuts, 30 before the next block.
    const auto keyRow
        = [this, layout](const QString &title, ShortcutEdit *edit, QLabel *conflict, int after) {
              layout->addWidget(createTitleLabel(title));
              layout->addSpacing(5);
              auto *row = new QHBoxLayout;
              row->setContentsMargins(0, 0, 0, 0);
              row->setSpacing(0);
              row->addWidget(edit);
              row->addSpacing(10);
              row->addWidget(conflict);
              row->addStretch();
              layout->addLayout(row);
              layout->addSpacing(after);
          };
    m_openQuorvelEdit = createShortcutEdit(&SettingsWidget::openQuorvelEditFinish);
    m_openQuorvelConflictLabel = createShortcutConflictLabel();
    keyRow(tr("Open software:"), m_openQuorvelEdit, m_openQuorvelConflictLabel, 12);
    m_screenShotEdit = createShortcutEdit(&SettingsWidget::screenShotEditFinish);
    m_screenShotConflictLabel = createShortcutConflictLabel();
    keyRow(tr("Screen shot:"), m_screenShotEdit, m_screenShotConflictLabel, 30);

    layout->addWidget(createTitleLabel(tr("Send Message:")));
    layout->addSpacing(5);
    QVBoxLayout *group = indentedGroup(layout);
    m_sendActionGroup = new QButtonGroup(this);
    QRadioButton *enter = createRadioButton(QStringLiteral("Enter"));
    QRadioButton *ctrlEnter = createRadioButton(QStringLiteral("Ctrl + Enter"));
    // The ids are what sendActionChange tests: 0 turns the Enter flag on, 1 turns it off.
    // RestoreDefaultsHotKey also looks up button 0 as the default, so the two must not be swapped.
    m_sendActionGroup->addButton(enter, 0);
    m_sendActionGroup->addButton(ctrlEnter, 1);
    group->addWidget(enter);
    group->addSpacing(6);
    group->addWidget(ctrlEnter);
    connect(m_sendActionGroup, &QButtonGroup::idClicked, this, &SettingsWidget::sendActionChange);
    layout->addSpacing(30);

    layout->addWidget(createPushButton(tr("Default HotKeys"), QSize(150, 30),
                                       &SettingsWidget::RestoreDefaultsHotKey));
}

// Builds the File box and connects the results of the cache jobs. The jobs are static and know
// nothing of this window, so the HandleSignals connections at the end are their only way back to
// it.
void SettingsWidget::initFileManagerSetWidget()
{
    m_fileBox = createGroupBox(tr("File"));
    QVBoxLayout *layout = sectionLayout(m_fileBox);

    layout->addWidget(createTitleLabel(tr("Default directory to save files")));
    layout->addSpacing(5);
    m_saveFilesPathEdit = new QLineEdit(this);
    m_saveFilesPathEdit->setObjectName(QStringLiteral("filesSavePathEdit"));
    // The path can't be typed: it changes through modifySaveFilesPath, which stores a folder only
    // after checking that it can be written to. openSaveFilesPath reads the path back from this
    // edit.
    m_saveFilesPathEdit->setReadOnly(true);
    m_saveFilesPathEdit->setFixedSize(316, 30);
    m_saveFilesPathEdit->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_saveFilesPathEdit);
    layout->addSpacing(5);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(
        createPushButton(tr("Change"), QSize(150, 30), &SettingsWidget::modifySaveFilesPath));
    buttons->addSpacing(16);
    buttons->addWidget(
        createPushButton(tr("Open folder"), QSize(150, 30), &SettingsWidget::openSaveFilesPath));
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addSpacing(30);

    // Starts empty, since the size is counted on a pool thread; showCacheSizeLabel fills it in
    // when the count arrives.
    m_cacheLabel = createTitleLabel(QString());
    layout->addWidget(m_cacheLabel);
    layout->addSpacing(5);
    layout->addWidget(
        createPushButton(tr("Clear Cache"), QSize(150, 30), &SettingsWidget::clearCache));

    // The jobs emit these signals from a pool thread. As the window lives in the GUI thread, the
    // default connection type queues the calls there, so the slots may touch widgets. Naming the
    // window as receiver also drops the connections when it is deleted.
    HandleSignals *relay = HandleSignals::instance();
    connect(relay, &HandleSignals::clearCacheFinish, this, &SettingsWidget::clearCacheFinish);
    connect(relay, &HandleSignals::calculateCacheSizeFinish, this,
            &SettingsWidget::showCacheSizeLabel);
}

// Builds the Advanced box. The screen sharing and recording video choices are written directly to
// their settings. Audio mode, protocol and camera mode go to temporary values, and each of these
// three has a hidden restart tip that restartBoundChanged shows.
void SettingsWidget::initAdvanceSetWidget()
{
    m_advancedBox = createGroupBox(tr("Advanced"));
    QVBoxLayout *layout = sectionLayout(m_advancedBox);

    m_mulScreenCheckBox = createCheckBox(
        tr("X-Way screen sharing normal mode (Take effect after restarting share)"),
        &SettingsWidget::mulScreenSharingNormalModeChange);
    layout->addWidget(m_mulScreenCheckBox);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(
        tr("The scope while recording the course (Only take effect after restart recording):")));
    layout->addSpacing(5);
    QVBoxLayout *scope = indentedGroup(layout, 5);
    m_recordVideoMethodGroup = new QButtonGroup(this);
    QRadioButton *classroom = createRadioButton(tr("Classroom window"));
    QRadioButton *desktop = createRadioButton(tr("Desktop"));
    // The ids run against the display order: Classroom window comes first but has id 1, and
    // Desktop has id 0. recordVideoMethodChange depends on this, as 0 switches the desktop flag
    // on.
    m_recordVideoMethodGroup->addButton(classroom, 1);
    m_recordVideoMethodGroup->addButton(desktop, 0);
    scope->addWidget(classroom);
    scope->addSpacing(5);
    scope->addWidget(createTipLabel(
        tr("(When screen sharing is enabled, system desktop will be recorded)"), 480));
    scope->addSpacing(5);
    scope->addWidget(desktop);
    connect(m_recordVideoMethodGroup, &QButtonGroup::idClicked, this,
            &SettingsWidget::recordVideoMethodChange);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(
        tr("The size of recording video (Only take effect after restart recording):")));
    layout->addSpacing(5);
    layout->addWidget(createTipLabel(
        tr("(It requires the moitor resolution is not lower than recording video's)"), 500));
    layout->addSpacing(5);
    QVBoxLayout *size = indentedGroup(layout, 5);
    m_recordVideoResolutionGroup = new QButtonGroup(this);
    QRadioButton *hd = createRadioButton(tr("HD (1280*720) - CPU:Intel i5 or higher"));
    m_fhdButton
        = createRadioButton(tr("FHD (1920*1080) - CPU:Sixth generation Intel i5 or higher"));
    // Lets the window's eventFilter see this button's events before the button handles them.
    m_fhdButton->installEventFilter(this);
    // Id 0 stands for "hd720" and id 1 for "hd1080" in recordVideoResolutionChange.
    // recordVideoMethodChange also fetches button 0 when it has to fall back to HD.
    m_recordVideoResolutionGroup->addButton(hd, 0);
    m_recordVideoResolutionGroup->addButton(m_fhdButton, 1);
    size->addWidget(hd);
    size->addSpacing(5);
    size->addWidget(m_fhdButton);
    size->addSpacing(5);
    size->addWidget(createTipLabel(tr("(Will be disabled if select \"Classroom window\" in \"The "
                                      "scope while recording the course\")"),
                                   480));
    connect(m_recordVideoResolutionGroup, &QButtonGroup::idClicked, this,
            &SettingsWidget::recordVideoResolutionChange);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(
        tr("Lesson recording mode (Only take effect after restarting software):")));
    layout->addSpacing(5);
    // Placed between the title and the choices, so showing it pushes the rest of the page down;
    // restartBoundChanged resizes the page for that reason.
    m_recordAudioRestartTip = createRestartTipLabel();
    m_recordAudioRestartTip->hide();
    layout->addWidget(m_recordAudioRestartTip);
    QVBoxLayout *audio = indentedGroup(layout);
    m_recordAudioGroup = new QButtonGroup(this);
    QRadioButton *system = createRadioButton(tr("System sound"));
    QRadioButton *software = createRadioButton(tr("Software sound"));
    // Id 0 means the system sound flag is on, id 1 that it is off.
    m_recordAudioGroup->addButton(system, 0);
    m_recordAudioGroup->addButton(software, 1);
    audio->addWidget(system);
    audio->addSpacing(5);
    audio->addWidget(software);
    audio->addSpacing(5);
    audio->addWidget(createTipLabel(tr("(Recording PPT courseware sound is not supported)"), 480));
    connect(m_recordAudioGroup, &QButtonGroup::idClicked, this,
            &SettingsWidget::recordAudioMethodChange);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(tr("Multimedia Transmission Protocol:")));
    m_transProtocolRestartTip = createRestartTipLabel();
    m_transProtocolRestartTip->hide();
    layout->addWidget(m_transProtocolRestartTip);
    QVBoxLayout *transport = indentedGroup(layout);
    m_transProtocolGroup = new QButtonGroup(this);
    QRadioButton *udp = createRadioButton(tr("UDP protocol (Recommended)"));
    QRadioButton *tcp
        = createRadioButton(tr("TCP protocol (Select under network expert's guidance)"));
    // Here the ids are the stored socket types themselves, 2 for UDP and 1 for TCP, and
    // transProtocolChange passes them on unchanged. Numbering them from 0 like the other groups
    // would break both the stored value and its comparison with the type in effect.
    m_transProtocolGroup->addButton(udp, 2);
    m_transProtocolGroup->addButton(tcp, 1);
    transport->addWidget(udp);
    transport->addSpacing(5);
    transport->addWidget(tcp);
    connect(m_transProtocolGroup, &QButtonGroup::idClicked, this,
            &SettingsWidget::transProtocolChange);
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(tr("Camera Mode:")));
    layout->addSpacing(5);
    m_cameraModeRestartTip = createRestartTipLabel();
    m_cameraModeRestartTip->hide();
    layout->addWidget(m_cameraModeRestartTip);
    layout->addSpacing(5);
    QVBoxLayout *camera = indentedGroup(layout);
    m_cameraModeGroup = new QButtonGroup(this);
    QRadioButton *advanced = createRadioButton(tr("Advanced mode (Recommended)"));
    QRadioButton *legacy
        = createRadioButton(tr("Legacy mode (Select when your camera doesn't work)"));
    // The ids equal the stored camera modes, 0 for advanced and 1 for legacy.
    m_cameraModeGroup->addButton(advanced, 0);
    m_cameraModeGroup->addButton(legacy, 1);
    camera->addWidget(advanced);
    camera->addSpacing(5);
    camera->addWidget(legacy);
    connect(m_cameraModeGroup, &QButtonGroup::idClicked, this, &SettingsWidget::cameraModeChange);
}

// Builds the Repair Helper box. Nothing here is a setting: each of the three buttons starts an
// action.
void SettingsWidget::initRepairSetWidget()
{
    m_repairBox = createGroupBox(tr("Repair Helper"));
    QVBoxLayout *layout = sectionLayout(m_repairBox);

    layout->addWidget(createTitleLabel(tr("Software Registration Fix:")));
    layout->addSpacing(5);
    layout->addWidget(createTipLabel(tr("Try to fix this when the web link evokes Quorvel software "
                                        "failed (When firewall intercepts, click \"allow\")"),
                                     500));
    layout->addSpacing(5);
    layout->addWidget(createPushButton(tr("Fix software registration"), QSize(160, 30),
                                       &SettingsWidget::fixWebEvokeBtnSlot));
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(tr("Hardware Driver Repair:")));
    layout->addSpacing(5);
    layout->addWidget(createTipLabel(
        tr("Try to repair this when the camera, microphone or speaker is not working "
           "properly(When firewall intercepts,click \"allow\".You may log out of Quorvel during "
           "the repair process and need to log in again)"),
        500));
    layout->addSpacing(5);
    layout->addWidget(createPushButton(tr("Repair hardware driver"), QSize(160, 30),
                                       &SettingsWidget::fixDevicesBtnSlot));
    layout->addSpacing(30);

    layout->addWidget(createTitleLabel(tr("Software Logs Report:")));
    layout->addSpacing(5);
    layout->addWidget(createTipLabel(tr("You can click \"Report software logs\" button to help the "
                                        "developer analyze problems"),
                                     500));
    layout->addSpacing(5);
    // The only button of this box kept in a member, because uploadLogBtnSlot disables it while a
    // report runs and enables it again at the end.
    m_uploadLogButton = createPushButton(tr("Report software logs"), QSize(160, 30),
                                         &SettingsWidget::uploadLogBtnSlot);
    layout->addWidget(m_uploadLogButton);
}

// Auto login is kept per account through SettingLocalAccount, not in VunSettings. The uid is read
// at the moment of the click, so the choice goes to the account the engine reports then.
void SettingsWidget::autoLoginChange()
{
    SettingLocalAccount::settingAutoLogin(VunEngine::CoreEngine::instance()->getUid(),
                                          m_autoLoginCheckBox->isChecked());
}

void SettingsWidget::soundAlertChange()
{
    VunSettings::instance()->setSoundAlertFlag(m_soundAlertCheckBox->isChecked());
}

void SettingsWidget::classNoticeChange()
{
    VunSettings::instance()->setClassAlert(m_classNoticeCheckBox->isChecked());
}

void SettingsWidget::eyeCareModeChange()
{
    VunSettings::instance()->setEyeCareModeFlag(m_eyeCareCheckBox->isChecked());
}

// Written to the setting itself and not to a temporary value: as the check box says, restarting
// the share is enough, so no restart prompt follows.
void SettingsWidget::mulScreenSharingNormalModeChange()
{
    VunSettings::instance()->setMulScreenSharingNormalModeFlag(m_mulScreenCheckBox->isChecked());
}

// `id` is the row's index in getAllTextFontSize, the same number initBasicSetWidget compares with
// when it checks the current row. Clicking the third row stores 2.
void SettingsWidget::fontSizeChanged(int id)
{
    VunSettings::instance()->setTextFontValue(id);
}

// Turns the button id into a flag: Enter (0) gives true, Ctrl + Enter (1) gives false. Another id
// leaves the setting alone.
void SettingsWidget::sendActionChange(int id)
{
    if (id == 0)
        VunSettings::instance()->setUseEnterSendFlag(true);
    else if (id == 1)
        VunSettings::instance()->setUseEnterSendFlag(false);
}

// The setter both takes the new key sequence and reports whether it could be used. A false result
// shows the conflict label beside the edit, and a later success hides it again.
void SettingsWidget::openQuorvelEditFinish()
{
    const bool free
        = VunSettings::instance()->setOpenQuorvelShortcut(m_openQuorvelEdit->keySequence());
    m_openQuorvelConflictLabel->setVisible(!free);
}

// Works as openQuorvelEditFinish does, with the screen shot key and its own label, so a conflict
// on one shortcut doesn't mark the other.
void SettingsWidget::screenShotEditFinish()
{
    const bool free
        = VunSettings::instance()->setScreenShotShortcut(m_screenShotEdit->keySequence());
    m_screenShotConflictLabel->setVisible(!free);
}

// Sets both labels from the result flags the store keeps, without setting a shortcut again.
// RestoreDefaultsHotKey needs this because there the keys change in the store and not through the
// edits' slots.
void SettingsWidget::showHotKeyConflicts()
{
    VunSettings *settings = VunSettings::instance();
    m_openQuorvelConflictLabel->setVisible(!settings->openQuorvelKeyFlag);
    m_screenShotConflictLabel->setVisible(!settings->screenShotKeyFlag);
}

// Order matters: the store is reset first, then the edits read the new keys from it, and the
// conflict labels come last because they show the flags as they stand after the reset.
void SettingsWidget::RestoreDefaultsHotKey()
{
    VunSettings *settings = VunSettings::instance();
    settings->restoreDefaultKey();
    {
        // The defaults are in the store already; the edits only show them.
        const QSignalBlocker openBlocker(m_openQuorvelEdit);
        // Both blockers last until the end of the inner block. Without them, a signal from
        // setKeySequence could run the finish slots and set the same shortcuts a second time.
        const QSignalBlocker shotBlocker(m_screenShotEdit);
        m_openQuorvelEdit->setKeySequence(settings->getOpenQuorvelKey());
        m_screenShotEdit->setKeySequence(settings->getScreenShotKey());
    }
    // setChecked doesn't emit idClicked, so sendActionChange isn't run and this changes only what
    // is shown.
    if (QAbstractButton *enter = m_sendActionGroup->button(0))
        enter->setChecked(true);
    showHotKeyConflicts();
}

// Stores the recording scope and keeps the resolution choice in step with it. If FHD is checked
// and Classroom window is clicked, the desktop flag goes off, FHD is disabled, HD becomes checked
// and "hd720" is stored. Going back to Desktop only enables FHD again; HD stays the choice until
// the user changes it.
void SettingsWidget::recordVideoMethodChange(int id)
{
    VunSettings *settings = VunSettings::instance();
    if (id == 0) {
        settings->setRecordVideoByDesktopFlag(true);
        m_fhdButton->setEnabled(true);
    } else if (id == 1) {
        settings->setRecordVideoByDesktopFlag(false);
        m_fhdButton->setEnabled(false);
        // The classroom window is recorded in HD only.
        if (m_fhdButton->isChecked()) {
            // Checking HD unchecks FHD, as the group is exclusive. It doesn't emit idClicked,
            // though, so recordVideoResolutionChange won't run and the resolution has to be stored
            // explicitly below.
            if (QAbstractButton *hd = m_recordVideoResolutionGroup->button(0))
                hd->setChecked(true);
            settings->setRecordVideoResolution(QStringLiteral("hd720"));
        }
    }
}

// Runs on clicks only; the forced change to HD in recordVideoMethodChange writes its value itself.
void SettingsWidget::recordVideoResolutionChange(int id)
{
    if (id == 0)
        VunSettings::instance()->setRecordVideoResolution(QStringLiteral("hd720"));
    else if (id == 1)
        VunSettings::instance()->setRecordVideoResolution(QStringLiteral("hd1080"));
}

// Shared last step of the restart-bound slots, called once the temporary value is written.
// Choosing the value in effect again passes false, which hides the tip and asks nothing. If the
// user declines the restart, nothing is rolled back: the temporary value and the tip both stay.
void SettingsWidget::restartBoundChanged(QLabel *tip, bool differs)
{
    tip->setVisible(differs);
    // Showing or hiding the tip changes the height of the page, so the scrolled widget has to take
    // its new size.
    m_scrollWidget->adjustSize();
    // Comes last because the prompt blocks until it is answered, and a yes closes this window and
    // emits forceClose. Code added after this call would run while the client is already shutting
    // down.
    if (differs)
        isSaveAndRestartQuorvel();
}

// Compares the temporary flag with the one in effect. With the flag off, ticking the box makes
// them differ, so the tip and the prompt appear; unticking it makes them equal again and hides the
// tip without asking.
void SettingsWidget::dpiAdaptChange()
{
    VunSettings *settings = VunSettings::instance();
    settings->setTempDpiAdaptFlag(m_dpiAdaptCheckBox->isChecked());
    restartBoundChanged(m_dpiRestartTip,
                        settings->getTempDpiAdaptFlag() != settings->getDpiAdaptFlag());
}

// Both flags are read back from the store for the comparison, so an id other than 0 or 1 changes
// nothing and the tip still reflects the stored state.
void SettingsWidget::recordAudioMethodChange(int id)
{
    VunSettings *settings = VunSettings::instance();
    if (id == 0)
        settings->setTempRecordAudioBySystemFlag(true);
    else if (id == 1)
        settings->setTempRecordAudioBySystemFlag(false);
    restartBoundChanged(m_recordAudioRestartTip,
                        settings->getTempRecordAudioBySystemFlag()
                            != settings->getRecordAudioBySystemFlag());
}

void SettingsWidget::transProtocolChange(int id)
{
    VunSettings *settings = VunSettings::instance();
    if (id == 1 || id == 2)
        settings->setTempSocketType(id);
    // The comparison uses the clicked id and not the stored temporary value; anything but 1 counts
    // as 2, UDP. With 2 in effect, clicking TCP gives 1 != 2 and asks for a restart, while
    // clicking UDP gives 2 == 2 and hides the tip.
    const int type = id == 1 ? 1 : 2;
    restartBoundChanged(m_transProtocolRestartTip, type != settings->getSocketType());
}

// Same course as recordAudioMethodChange, with a mode number in place of a flag: the choice waits
// in the temporary mode, and the prompt appears only if it differs from the mode in effect.
void SettingsWidget::cameraModeChange(int id)
{
    VunSettings *settings = VunSettings::instance();
    if (id == 0)
        settings->setTempCameraMode(0);
    else if (id == 1)
        settings->setTempCameraMode(1);
    restartBoundChanged(m_cameraModeRestartTip,
                        settings->getTempCameraMode() != settings->getCameraMode());
}

void SettingsWidget::langChange(int index)
{
    // The index is a position in this list, so the order has to match that of the choices it comes
    // from: index 2 gives "zh-tw".
    static const QStringList codes { "zh", "en", "zh-tw", "es", "ja", "ko", "vi" };
    // An index outside the list, such as -1 or 7, gives an empty code instead of reading past the
    // end.
    const QString code = index >= 0 && index < codes.size() ? codes[index] : QString();
    VunSettings *settings = VunSettings::instance();
    settings->setTempLang(code);
    // Language has no restart tip of its own, so the resize and the prompt are done here and not
    // through restartBoundChanged. Picking the language already in use stores the temporary value
    // but asks nothing.
    if (code != settings->getUiLang()) {
        m_scrollWidget->adjustSize();
        isSaveAndRestartQuorvel();
    }
}
