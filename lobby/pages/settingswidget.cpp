// The settings window's frame, its left menu and scrolling page, the control factories and
// the loading and saving of the settings.
#include "settingswidget.h"

#include "corekit/newfeaturetips.h"
#include "corekit/settinglocalaccount.h"
#include "corekit/vunsettings.h"
#include "enginecore/coreengine.h"
#include "leftmenumodel.h"
#include "scrollwidget.h"
#include "settingswidgetleftmenu.h"
#include "widgetkit/shortcutedit.h"
#include "widgetkit/vunplaintextlabel.h"
#include "widgetkit/vuntitlebar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qdrawutil.h>

namespace {

// The margins that the window's shadow picture fills around its content.
const QMargins kShadowMargins(4, 4, 4, 4);

} // namespace

SettingsWidget::SettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    QFile sheet(QStringLiteral(":/im/qss/settings/SettingsWidget.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    else
        qWarning().noquote() << "settings style sheet missing:" << sheet.fileName();
    setWindowTitle(tr("Settings"));
    setObjectName(QStringLiteral("settingWidget"));
    // Comes to 748 by 608 with the shadow. The inner 740 is the 160 wide menu plus the 580 wide
    // page, and the inner 600 is their height of 564 plus 36 for the title bar, so these sizes
    // must change together.
    setFixedSize(740 + kShadowMargins.left() + kShadowMargins.right(),
                 600 + kShadowMargins.top() + kShadowMargins.bottom());
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
    initUi();
    m_appFilePath = QCoreApplication::applicationFilePath();
}

SettingsWidget::~SettingsWidget()
{
    releaseHandupPlayer();
}

QStringList SettingsWidget::sectionKeys()
{
    // The order is shared with the menu texts in initLeftMenu and the group boxes in
    // onLeftMenuClick: a row number means the same section in all three. The keys also identify
    // the sections in NewFeatureTips.
    return { QStringLiteral("general"), QStringLiteral("hotkeys"), QStringLiteral("file"),
             QStringLiteral("advanced"), QStringLiteral("repair") };
}

void SettingsWidget::initUi()
{
    auto *titleBar = new VunTitleBar(this, 36, 3, QSize(24, 24), tr("Settings"), false);
    // Closing only hides the window, and hideEvent then saves the settings.
    connect(titleBar, &VunTitleBar::signalCloseBtnClick, this, &QWidget::hide);

    // Both calls create the widgets that the body layout takes below, so they must come first.
    initLeftMenu();
    intRightScrollArea();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_leftMenu);
    body->addWidget(m_rightScrollArea);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kShadowMargins);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addLayout(body);

    initWaitingSpinnerWidget();
}

void SettingsWidget::initLeftMenu()
{
    m_leftMenu = new SettingsWidgetLeftMenu(this);
    m_leftMenu->setFixedSize(160, 564);
    const QStringList texts { tr("General"), tr("HotKeys"), tr("File"), tr("Advanced"),
                              tr("Repair Helper") };
    const QStringList keys = sectionKeys();
    NewFeatureTips *tips = NewFeatureTips::instance();
    // Row 0 starts as the selected item, and a section not yet marked as read gets its dot.
    for (int row = 0; row < texts.size(); ++row)
        m_leftMenu->addItem(texts[row], row == 0,
                            !tips->isHaveRead(QStringLiteral("settings"), keys[row]));
    // The first section is on screen from the start: its dot goes, though it is not marked
    // read until the user picks it.
    m_leftMenu->setCurrentRow(0, true);
    connect(m_leftMenu, &QListView::clicked, this, &SettingsWidget::onLeftMenuClick);
}

void SettingsWidget::intRightScrollArea()
{
    m_rightScrollArea = new QScrollArea(this);
    m_rightScrollArea->setObjectName(QStringLiteral("rightScrollArea"));
    m_rightScrollArea->setFixedSize(580, 564);
    m_rightScrollArea->setContentsMargins(0, 0, 0, 0);
    m_rightScrollArea->setFrameShape(QFrame::NoFrame);
    m_rightScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rightScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rightScrollArea->setFocusPolicy(Qt::NoFocus);

    // Made in its place but hidden: the scroll area takes it when the window is first shown
    // (showEvent).
    m_scrollWidget = new ScrollWidget(m_rightScrollArea->viewport());
    m_scrollWidget->setObjectName(QStringLiteral("scrollAreaWidget"));
    m_scrollWidget->setFixedWidth(580);
    m_scrollWidget->hide();

    // The section boxes are made in the page (createGroupBox).
    initBasicSetWidget();
    initHotKeySetWidget();
    initFileManagerSetWidget();
    initAdvanceSetWidget();
    initRepairSetWidget();

    auto *layout = new QVBoxLayout(m_scrollWidget);
    layout->setContentsMargins(31, 30, 0, 30);
    layout->setSpacing(30);
    for (QGroupBox *box : { m_generalBox, m_hotKeyBox, m_fileBox, m_advancedBox, m_repairBox })
        layout->addWidget(box);
    layout->addStretch();
    connect(m_rightScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SettingsWidget::scrollValueChange);
}

void SettingsWidget::paintEvent(QPaintEvent *)
{
    // Static, so the picture is loaded once, at the first paint, when the application object a
    // QPixmap needs already exists.
    static const QPixmap background(QStringLiteral(":/images/background.png"));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The 4 pixel corners are drawn unscaled and only the edges and the middle stretch, which
    // keeps the shadow even at this window size.
    qDrawBorderPixmap(&painter, rect(), kShadowMargins, background);
}

void SettingsWidget::showEvent(QShowEvent *event)
{
    // Handing the content to the scroll area polishes, lays out and measures the five
    // sections: milliseconds that the window, made with the main window long before the
    // user opens it, would otherwise add to the main window's start. On the first showing
    // it happens before the window is mapped, so the page appears complete.
    if (!m_rightScrollArea->widget())
        m_rightScrollArea->setWidget(m_scrollWidget);
    QWidget::showEvent(event);
    loadSettings();
    startCacheSizeJob();
}

void SettingsWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Saving here covers each way of hiding the window, not just the title bar's button.
    saveSettings();
}

bool SettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The FHD button is often disabled, and a disabled button swallows the wheel: the page
    // scrolls on regardless.
    if (watched == m_fhdButton && event->type() == QEvent::Wheel)
        QCoreApplication::sendEvent(m_rightScrollArea->verticalScrollBar(), event);
    // The event still takes its normal course to the button; the scroll bar was only given it in
    // addition.
    return QWidget::eventFilter(watched, event);
}

QGroupBox *SettingsWidget::createGroupBox(const QString &title)
{
    // Made in the page that holds the sections: a box moved there later would have the
    // style rules of every control in it worked out again.
    auto *box = new QGroupBox(title, m_scrollWidget);
    box->setObjectName(QStringLiteral("win_groupBox"));
    return box;
}

QLabel *SettingsWidget::createTitleLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setFixedWidth(500);
    label->setWordWrap(true);
    return label;
}

VunPlainTextLabel *SettingsWidget::createTipLabel(const QString &text, int width)
{
    auto *label = new VunPlainTextLabel(text, this);
    label->setObjectName(QStringLiteral("tipLabel"));
    label->setFixedWidth(width);
    return label;
}

QCheckBox *SettingsWidget::createCheckBox(const QString &text, void (SettingsWidget::*slot)())
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(QStringLiteral("checkBox"));
    // clicked comes only from the user, unlike toggled, so loadSettings can call setChecked
    // without running the slot.
    connect(box, &QCheckBox::clicked, this, slot);
    return box;
}

QRadioButton *SettingsWidget::createRadioButton(const QString &text)
{
    // No slot is connected here, unlike for the check boxes and push buttons.
    auto *button = new QRadioButton(text, this);
    button->setObjectName(QStringLiteral("radioButton"));
    return button;
}

QPushButton *SettingsWidget::createPushButton(const QString &text, const QSize &size,
                                              void (SettingsWidget::*slot)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("pushButton"));
    button->setFixedSize(size);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

ShortcutEdit *SettingsWidget::createShortcutEdit(void (SettingsWidget::*slot)())
{
    auto *edit = new ShortcutEdit(this);
    edit->setObjectName(QStringLiteral("shortcutEdit"));
    edit->setFixedSize(150, 30);
    // textChanged also fires when code sets the text, which is why loadSettings blocks the edits'
    // signals while it fills them.
    connect(edit, &QLineEdit::textChanged, this, slot);
    return edit;
}

QLabel *SettingsWidget::createShortcutConflictLabel()
{
    auto *label = new QLabel(tr("Hotkeys conflict"), this);
    label->setObjectName(QStringLiteral("conflictLabel"));
    label->setFixedSize(200, 20);
    return label;
}

QLabel *SettingsWidget::createRestartTipLabel()
{
    // The label treats this as rich text because of the tag, so a translation containing markup
    // characters would be read as markup too.
    auto *label = new QLabel(QStringLiteral("<span style='color: #FF8567;'>(%1)</span>")
                                 .arg(tr("Waitting for relogin software to take effect")),
                             this);
    label->setObjectName(QStringLiteral("restartTipLabel"));
    return label;
}

void SettingsWidget::onLeftMenuClick(const QModelIndex &index)
{
    const int row = index.row();
    const QList<QGroupBox *> boxes { m_generalBox, m_hotKeyBox, m_fileBox, m_advancedBox,
                                     m_repairBox };
    // An invalid index has row -1 and is ignored here.
    if (row < 0 || row >= boxes.size())
        return;
    // The scroll this click causes must not pick another section by what it uncovers.
    m_menuScroll = true;
    // The row is chosen directly, since a section near the end may be unable to scroll up to the
    // top and the visible boxes would then suggest another one.
    selectSection(row);
    // Leaves 23 pixels above the box: one at y 400 scrolls to 377. The bar limits the value to its
    // range, so the last sections may come to rest lower down.
    m_rightScrollArea->verticalScrollBar()->setSliderPosition(boxes[row]->y() - 23);
}

void SettingsWidget::scrollValueChange(int)
{
    // The flag serves for one change only; after that, scrolling picks the section again.
    if (m_menuScroll) {
        m_menuScroll = false;
        return;
    }
    // The visible region is empty once a box is scrolled out of view, and one visible pixel is
    // enough to count.
    const auto seen = [](QWidget *box) { return !box->visibleRegion().isEmpty(); };
    // The uppermost visible section wins, so with the first two in view row 0 is chosen. The last
    // pair is the exception: once the repair box shows at all it beats the advanced one, because
    // at the end of the page it may never become the uppermost.
    int row = -1;
    if (seen(m_generalBox))
        row = 0;
    else if (seen(m_hotKeyBox))
        row = 1;
    else if (seen(m_fileBox))
        row = 2;
    else if (seen(m_advancedBox) && !seen(m_repairBox))
        row = 3;
    else if (seen(m_repairBox))
        row = 4;
    // With no box visible, for example while the window is hidden, the present selection stays.
    if (row >= 0)
        selectSection(row);
}

void SettingsWidget::selectSection(int row)
{
    // Callers pass rows 0 to 4 only, which at() below requires. Reaching a section by scrolling
    // marks it as read just as a click does.
    m_leftMenu->setCurrentRow(row, true);
    NewFeatureTips::instance()->setHaveRead(QStringLiteral("settings"), sectionKeys().at(row));
}

void SettingsWidget::loadSettings()
{
    VunSettings *settings = VunSettings::instance();
    // An id without a button is skipped, so an unexpected stored value leaves the group's
    // selection as it was.
    const auto check = [](QButtonGroup *group, int id) {
        if (QAbstractButton *button = group->button(id))
            button->setChecked(true);
    };

    const std::unique_ptr<QSettings> run = openRunKey();
    const QString stored = run->value(QCoreApplication::applicationName()).toString();
    // The box is ticked only if the entry names this very program; one left by a copy in another
    // folder shows as off. QFileInfo brings both paths to one form, so C:\\App\\a.exe and
    // C:/App/a.exe match on Windows.
    m_autoRunCheckBox->setChecked(!stored.isEmpty()
                                  && QFileInfo(stored).absoluteFilePath()
                                      == QFileInfo(m_appFilePath).absoluteFilePath());
    m_soundAlertCheckBox->setChecked(settings->getSoundAlertFlag());
    // Stored per account, so the box follows the user who is signed in now.
    m_autoLoginCheckBox->setChecked(
        SettingLocalAccount::isAutoLogin(VunEngine::CoreEngine::instance()->getUid()));
    m_dpiAdaptCheckBox->setChecked(settings->getTempDpiAdaptFlag());
    m_classNoticeCheckBox->setChecked(settings->getClassAlert());
    m_eyeCareCheckBox->setChecked(settings->getEyeCareModeFlag());
    check(m_handupSoundGroup, settings->getHandupSoundValue());

    // Putting the stored keys into the edits is no change by the user: nothing is written.
    {
        const QSignalBlocker openBlocker(m_openQuorvelEdit);
        const QSignalBlocker shotBlocker(m_screenShotEdit);
        m_openQuorvelEdit->setKeySequence(settings->getOpenQuorvelKey());
        m_screenShotEdit->setKeySequence(settings->getScreenShotKey());
    }
    // The edits' slots were blocked above, so the conflict labels have to be refreshed by hand.
    showHotKeyConflicts();

    // Here and in the groups below, 0 and 1 are button ids and must match those given when the
    // group was filled.
    check(m_sendActionGroup, settings->getUseEnterSendFlag() ? 0 : 1);
    m_saveFilesPathEdit->setText(QDir::toNativeSeparators(settings->getDefaultSaveFilesPath()));

    const int socketType = settings->getTempSocketType();
    // Only these two values select a button; with another one the group keeps its selection.
    if (socketType == 1 || socketType == 2)
        check(m_transProtocolGroup, socketType);

    const bool byDesktop = settings->getRecordVideoByDesktopFlag();
    check(m_recordVideoMethodGroup, byDesktop ? 0 : 1);
    // FHD can be picked only while recording by desktop, so the button follows the method chosen
    // just above.
    m_fhdButton->setEnabled(byDesktop);
    // Every value other than "hd720", an empty one included, selects button 1.
    check(m_recordVideoResolutionGroup,
          settings->getRecordVideoResolution() == QLatin1String("hd720") ? 0 : 1);
    check(m_recordAudioGroup, settings->getTempRecordAudioBySystemFlag() ? 0 : 1);
    const int cameraMode = settings->getTempCameraMode();
    if (cameraMode == 0 || cameraMode == 1)
        check(m_cameraModeGroup, cameraMode);
    m_mulScreenCheckBox->setChecked(settings->getMulScreenSharingNormalModeFlag());
}

void SettingsWidget::saveSettings()
{
    // No control is read here: what is saved is what VunSettings already holds, so a control's
    // change must have been passed to it before the window hides.
    qInfo() << "=================save settings";
    VunSettings::instance()->saveSettings();
    // The temporary values, such as the socket type and the camera mode, are saved by a call of
    // their own; leaving it out would save only the others.
    VunSettings::instance()->saveTempSettings();
}
