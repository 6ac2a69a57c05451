#include "leftbar.h"

#include "enginecore.h"
#include "sharedui.h"
#include "widgetkit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

LeftBar::LeftBar(QWidget *parent)
    : QWidget(parent)
    , m_avatarButton(new QPushButton(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("leftBar");
    setMinimumHeight(720);
    setFixedWidth(80);
    setStyleSheet("QWidget#leftBar{background-color:#434555;}"
                  "QPushButton{background:transparent;border:none;color:#B8BCCC;font-size:11px;"
                  "padding:0px;}"
                  "QPushButton:hover{color:#FFFFFF;}"
                  "QPushButton:checked{color:#FFFFFF;background:#5A5D70;border-radius:6px;}"
                  "QPushButton#avatarButton{background:transparent;border:none;}");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(50);

    m_avatarButton->setObjectName("avatarButton");
    m_avatarButton->setFixedSize(44, 44);
    m_avatarButton->setIconSize(QSize(44, 44));
    updateAvatar();
    connect(VunEngine::CoreEngine::instance(), &VunEngine::CoreEngine::signalUserAvatarGet, this,
            &LeftBar::updateAvatar);
    connect(m_avatarButton, &QPushButton::clicked, this, &LeftBar::avatarButtonClicked);
    layout->addWidget(m_avatarButton, 0, Qt::AlignHCenter);
    layout->addSpacing(20);

    const struct
    {
        const char *name;
        const char *module;
        QString text;
        QString tip;
        void (LeftBar::*signal)();
    } modules[] = {
        { "meetingButton", "meeting", tr("Meet"), tr("Meeting"), &LeftBar::meetingButtonClicked },
        { "cloudButton", "cloud", tr("Cloud"), tr("CloudDisk"), &LeftBar::cloudButtonClicked },
        { "chatButton", "chat", tr("Chat"), tr("Chat"), &LeftBar::chatButtonClicked },
        { "contactButton", "contact", tr("People"), tr("Contact"), &LeftBar::contactButtonClicked },
        { "courseButton", "course", tr("Course"), tr("Course"), &LeftBar::courseButtonClicked },
    };
    int index = 0;
    for (const auto &m : modules) {
        VunPopupButton *button = addModuleButton(m.name, m.text, m.tip);
        connect(button, &QPushButton::clicked, this, m.signal);
        m_moduleButtons.insert(m.module, button);
        submoduleIndex.insert(m.module, index++);
        layout->addSpacing(12);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addSpacing(12);
    }
    connect(m_moduleButtons.value("chat"), &VunPopupButton::doubleClicked, this,
            &LeftBar::chatButtonDoubleClicked);
    m_moduleButtons.value("meeting")->setChecked(true);

    layout->addStretch(1);
    m_noticeCenterButton = new VunPopupButton(this);
    m_noticeCenterButton->setObjectName("noticeCenterButton");
    m_noticeCenterButton->setText(tr("Notice"));
    m_noticeCenterButton->setToolTip(tr("NoticeCenter"));
    connect(m_noticeCenterButton, &QPushButton::clicked, this, &LeftBar::noticeCenterButtonClicked);
    auto *deviceCheckButton = new VunPopupButton(this);
    deviceCheckButton->setObjectName("deviceCheckButton");
    deviceCheckButton->setText(tr("Device"));
    deviceCheckButton->setToolTip(tr("DeviceCheck"));
    connect(deviceCheckButton, &QPushButton::clicked, this, &LeftBar::deviceCheckButtonClicked);
    m_settingButton = new VunPopupButton(this);
    m_settingButton->setObjectName("settingButton");
    m_settingButton->setText(tr("Set"));
    m_settingButton->setToolTip(tr("Set"));
    connect(m_settingButton, &QPushButton::clicked, this, &LeftBar::settingButtonClicked);
    for (QPushButton *b : { static_cast<QPushButton *>(m_noticeCenterButton),
                            static_cast<QPushButton *>(deviceCheckButton),
                            static_cast<QPushButton *>(m_settingButton) }) {
        b->setFixedSize(56, 24);
        b->setCursor(Qt::PointingHandCursor);
        layout->addWidget(b, 0, Qt::AlignHCenter);
        layout->addSpacing(12);
    }
    layout->addSpacing(18);

    connect(ImSignalObject::instance(), &ImSignalObject::activeSubmodule, this,
            &LeftBar::onActiveSubmodule);
}

VunPopupButton *LeftBar::addModuleButton(const char *name, const QString &text, const QString &tip)
{
    auto *button = new VunPopupButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setFixedSize(64, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void LeftBar::updateAvatar()
{
    const QPixmap avatar
        = AvatarManager::instance().getUserAvatar(VunEngine::CoreEngine::instance()->getUid());
    QPixmap round(88, 88);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(round.rect());
    painter.setClipPath(circle);
    painter.drawPixmap(round.rect(), avatar);
    painter.end();
    round.setDevicePixelRatio(2.0);
    m_avatarButton->setIcon(round);
}

int LeftBar::getSubmoduleIndex(const QString &name) const
{
    return submoduleIndex.value(name, 0);
}

void LeftBar::onActiveSubmodule(const QString &name)
{
    if (VunPopupButton *button = m_moduleButtons.value(name))
        button->setChecked(true);
}

void LeftBar::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->pos();
    pressed = true;
    QWidget::mousePressEvent(event);
}

void LeftBar::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed && event->buttons() == Qt::LeftButton)
        emit moving(event->x() - pressPos.x(), event->y() - pressPos.y());
    QWidget::mouseMoveEvent(event);
}

void LeftBar::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    QWidget::mouseReleaseEvent(event);
}
