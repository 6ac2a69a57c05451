/*
 * Builds the bar from three fixed-height parts, lays the badges over them and turns clicks and
 * drags into signals; it neither changes the page nor moves the window itself. The create
 * functions fill the button members and the name table that the slots read later, so the
 * constructor calls them before it connects activeSubmodule. That signal brings the name of the
 * chosen module back to the bar, which lets a switch started elsewhere move the checked button
 * too.
 */
#include "leftbar.h"

#include "chatnumberlabel.h"
#include "corekit.h"
#include "enginecore.h"
#include "noticenumberlabel.h"
#include "platform.h"
#include "settingsnumberlabel.h"
#include "sharedui.h"
#include "widgetkit.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VunEngine::CoreEngine;

namespace {

void addFixedSpacer(QVBoxLayout *layout, int height)
{
    layout->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Expanding, QSizePolicy::Fixed));
}

} // namespace

LeftBar::LeftBar(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A QWidget subclass paints the background from a style sheet only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("leftBar");
    setMinimumHeight(720);
    setFixedWidth(80);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addFixedSpacer(layout, 50);
    layout->addWidget(createAvatarPart());
    addFixedSpacer(layout, 20);
    layout->addWidget(createModulePart());
    // The stretch takes up the spare height, so the bottom part stays 30 pixels above the lower
    // edge however tall the bar is; resizeEvent() counts on that.
    layout->addStretch();
    layout->addWidget(createBottomPart());
    layout->addSpacing(30);

    QFile sheet(":/im/qss/leftbar_meeting.qss");
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // The badges belong to no layout. They are placed by hand and raised, or the parts created
    // before them could cover them.
    chatBadge = new ChatNumberLabel(this);
    noticeBadge = new NoticeNumberLabel(this);
    settingsBadge = new SettingsNumberLabel(this);
    for (NumberLabel *badge :
         { static_cast<NumberLabel *>(chatBadge), static_cast<NumberLabel *>(noticeBadge),
           static_cast<NumberLabel *>(settingsBadge) }) {
        badge->setFixedSize(22, 22);
        badge->raise();
    }
    // The chat button's top edge: 50 + 44 + 20 above the module part, then 12 + 40 + 24 +
    // 40 + 24 within it.
    chatBadge->move(35, 254);

    connect(ImSignalObject::instance(), &ImSignalObject::activeSubmodule, this,
            &LeftBar::onActiveSubmodule);
}

QWidget *LeftBar::createAvatarPart()
{
    auto *part = new QWidget(this);
    part->setObjectName("avatarWidget");
    part->setFixedSize(80, 44);
    auto *layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    avatarButton = new QPushButton(part);
    avatarButton->setObjectName("avatarButton");
    avatarButton->setFixedSize(44, 44);
    avatarButton->setIconSize(QSize(44, 44));
    layout->addWidget(avatarButton);
    connect(avatarButton, &QPushButton::clicked, this, &LeftBar::avatarButtonClicked);
    // Draws whatever avatar is at hand now and is called again on signalUserAvatarGet. It uses
    // avatarButton, so the button has to exist first.
    updateAvatar();
    connect(CoreEngine::instance(), &CoreEngine::signalUserAvatarGet, this, &LeftBar::updateAvatar);
    return part;
}

QWidget *LeftBar::createModulePart()
{
    auto *part = new QWidget(this);
    part->setObjectName("middleWidget");
    // Five 40-pixel buttons with 12 pixels above and below each.
    part->setFixedSize(80, 320);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setAlignment(Qt::AlignHCenter);
    layout->setSpacing(0);

    // One row for each button, from top to bottom. The member pointers let a single loop store the
    // button in its own field and connect its own signal. The row order sets only the position on
    // screen; the page index comes from submoduleIndex.
    const struct
    {
        VunPopupButton *LeftBar::*field;
        const char *objectName;
        QString tip;
        void (LeftBar::*signal)();
    } buttons[] = {
        { &LeftBar::meetingButton, "meetingButton", tr("Meeting"), &LeftBar::meetingButtonClicked },
        { &LeftBar::cloudButton, "cloudButton", tr("CloudDisk"), &LeftBar::cloudButtonClicked },
        { &LeftBar::chatButton, "chatButton", tr("Chat"), &LeftBar::chatButtonClicked },
        { &LeftBar::contactButton, "contactButton", tr("Contact"), &LeftBar::contactButtonClicked },
        { &LeftBar::courseButton, "courseButton", tr("Course"), &LeftBar::courseButtonClicked },
    };
    // The heights add up to the part's fixed 320: 12 + 5 * 40 + 4 * 24 + 12.
    layout->addSpacing(12);
    bool first = true;
    for (const auto &b : buttons) {
        if (!first)
            layout->addSpacing(24);
        first = false;
        auto *button = new VunPopupButton(part);
        button->setObjectName(b.objectName);
        button->setToolTip(b.tip);
        button->setCheckable(true);
        // Works among buttons with the same parent: checking one unchecks the last, and a click on
        // the checked button leaves it checked.
        button->setAutoExclusive(true);
        button->setFixedSize(40, 40);
        connect(button, &QPushButton::clicked, this, b.signal);
        layout->addWidget(button);
        this->*b.field = button;
    }
    layout->addSpacing(12);
    // Has to follow the loop, which is what sets chatButton.
    connect(chatButton, &VunPopupButton::doubleClicked, this, &LeftBar::chatButtonDoubleClicked);
    // A new page stack shows index 0, the meeting page, so this button starts checked.
    // setChecked() does not emit clicked, so no module switch starts here.
    meetingButton->setChecked(true);

    // The same names are spelled out in moduleButton() and in MainWindow's click slots; a new
    // module needs an entry in each place and a page at the same index.
    submoduleIndex.insert("meeting", 0);
    submoduleIndex.insert("cloud", 1);
    submoduleIndex.insert("chat", 2);
    submoduleIndex.insert("contact", 3);
    submoduleIndex.insert("course", 4);
    return part;
}

QWidget *LeftBar::createBottomPart()
{
    auto *part = new QWidget(this);
    part->setObjectName("bottomWidget");
    // Three buttons of 20 and two gaps of 20 fill the 100 pixels exactly.
    part->setFixedSize(80, 100);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setAlignment(Qt::AlignHCenter);
    layout->setSpacing(0);

    // These buttons are not checkable, so using them leaves the module selection as it is. The
    // device-check button is not stored, since nothing refers to it after it is connected.
    auto makeButton = [this, part, layout](const char *objectName, const QString &tip,
                                           void (LeftBar::*signal)()) {
        auto *button = new VunPopupButton(part);
        button->setObjectName(objectName);
        button->setToolTip(tip);
        button->setFixedSize(20, 20);
        connect(button, &QPushButton::clicked, this, signal);
        layout->addWidget(button);
        return button;
    };
    noticeCenterButton
        = makeButton("noticeCenterButton", tr("NoticeCenter"), &LeftBar::noticeCenterButtonClicked);
    layout->addSpacing(20);
    makeButton("deviceCheckButton", tr("DeviceCheck"), &LeftBar::deviceCheckButtonClicked);
    layout->addSpacing(20);
    m_settingButton = makeButton("settingButton", tr("Set"), &LeftBar::settingButtonClicked);
    return part;
}

void LeftBar::updateAvatar()
{
    const QPixmap photo = AvatarManager::instance().getUserAvatar(CoreEngine::instance()->getUid());
    avatarButton->setIcon(QIcon(ImageOp::magicAvatarSvg(photo, QSize(44, 44))));
}

int LeftBar::getSubmoduleIndex(const QString &name) const
{
    return submoduleIndex.value(name, 0);
}

VunPopupButton *LeftBar::moduleButton(const QString &name) const
{
    if (name == QLatin1String("chat"))
        return chatButton;
    if (name == QLatin1String("contact"))
        return contactButton;
    if (name == QLatin1String("course"))
        return courseButton;
    if (name == QLatin1String("cloud"))
        return cloudButton;
    if (name == QLatin1String("meeting"))
        return meetingButton;
    return nullptr;
}

// setChecked() does not emit clicked, so this cannot lead back into MainWindow::switchModule(),
// which emits the very signal handled here.
void LeftBar::onActiveSubmodule(const QString &name)
{
    if (VunPopupButton *button = moduleButton(name))
        button->setChecked(true);
}

// Qt also sends a resize event before the first show, so these two badges need no position in the
// constructor.
void LeftBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The upper right corners of the notice-centre and settings buttons, which sit 130 and
    // 50 pixels above the bar's bottom edge.
    noticeBadge->move(41, height() - 135);
    settingsBadge->move(41, height() - 57);
}

void LeftBar::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->pos();
    pressed = true;
    QWidget::mousePressEvent(event);
}

void LeftBar::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() must be exactly the left button: a drag with a second button held moves nothing.
    if (pressed && event->buttons() == Qt::LeftButton) {
        // Dragging onto the task bar would push the window under it: such moves are left
        // out until the cursor is back above the desktop.
        QRect taskbar;
        if (Platform::taskbarEdge(&taskbar) != Platform::TaskbarEdge::Unknown
            && taskbar.contains(event->globalPos())) {
            event->ignore();
            return;
        }
        // pressPos stays fixed during the drag, because the bar travels with the window. Pressed
        // at x 30 with the cursor now at 37, the offset is 7; once the window has moved by 7 the
        // cursor is at 30 again, so offsets do not add up.
        emit moving(event->x() - pressPos.x(), event->y() - pressPos.y());
    }
    QWidget::mouseMoveEvent(event);
}

void LeftBar::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    QWidget::mouseReleaseEvent(event);
}
