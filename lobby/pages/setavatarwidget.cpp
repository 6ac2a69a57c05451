/*
 * Builds the profile window and keeps its controls in step with the account and the connection.
 * The constructor creates the controls first and connects the engines last, so a handler finds its
 * widgets in place. Showing the window fills in the stored photo and nickname. Typing and
 * connection changes both end in updateCompleteButton, which alone decides whether the profile can
 * be sent. The slots started by Complete and by the photo button send the data, and success or
 * Skip ends in back().
 */
#include "setavatarwidget.h"

#include "avatarbutton.h"
#include "corekit/imageop.h"
#include "corekit/vunsettings.h"
#include "enginecore/avatarmanager.h"
#include "enginecore/coreengine.h"
#include "webgateway.h"
#include "widgetkit/movable.h"
#include "widgetkit/qcustomlineedit.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

using VunEngine::CoreEngine;

namespace {

// Shared by the placeholder and the real photo, so both get the same border.
const QString kBorder = QStringLiteral(":Images/avatar_border_gray1.svg");

} // namespace

SetAvatarWidget::SetAvatarWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("SetAvatarWidget");
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The layout's 10 pixel margins come out of this, leaving 350 by 480 for the caption and the
    // content.
    setFixedSize(370, 500);
    QFile sheet(QStringLiteral(":/SetAvatarWidget.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    m_movable = new Movable(this, 2);
    m_movable->setMoveTriggerArea(10, 50);
    m_webEngine = VunEngine::WebProxyEngine::createInstance(this);

    // Must come before the spinner, which takes m_content as its parent.
    buildLayout();
    m_spinner = new WaitingSpinnerWidget(m_content, false, true);

    // The core engine is shared, so its signals can arrive while this window is hidden;
    // onUserInfoSet ignores them then.
    CoreEngine *core = CoreEngine::instance();
    connect(m_webEngine, &VunEngine::WebProxyEngine::setUserAvatarFinished, this,
            &SetAvatarWidget::onHttpUserAvatarSet);
    connect(core, &CoreEngine::signalUserInfoSet, this, &SetAvatarWidget::onUserInfoSet);
    connect(core, &CoreEngine::signalBasicBreakdown, this, &SetAvatarWidget::onBasicBreakdown);
    connect(core, &CoreEngine::signalBasicReconnected, this, &SetAvatarWidget::onBasicReconnected);
}

void SetAvatarWidget::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);

    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(11, 10, 11, 0);
    caption->setSpacing(6);
    caption->addStretch();
    auto *minimize = new QPushButton(this);
    minimize->setObjectName("btnMinimize");
    minimize->setMinimumSize(24, 24);
    auto *close = new QPushButton(this);
    close->setObjectName("btnClose");
    close->setMinimumSize(24, 24);
    caption->addWidget(minimize);
    caption->addWidget(close);
    connect(minimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(caption);
    layout->addSpacing(10);

    m_content = new QWidget(this);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(25, 0, 25, 0);
    content->setSpacing(0);

    auto *title = new QLabel(tr("Improve personal information"), m_content);
    title->setObjectName("labelTitle");
    title->setAlignment(Qt::AlignCenter);
    content->addWidget(title);
    content->addSpacing(18);

    m_avatarButton = new AvatarButton(m_content);
    m_avatarButton->setFixedSize(116, 116);
    connect(m_avatarButton, &AvatarButton::click, this, &SetAvatarWidget::onClickAvatar);
    content->addWidget(m_avatarButton, 0, Qt::AlignHCenter);
    content->addSpacing(58);

    auto *nickRow = new QHBoxLayout;
    nickRow->setSpacing(0);
    nickRow->addSpacing(6);
    auto *icon = new QLabel(tr("Nick"), m_content);
    icon->setObjectName("labelIcon");
    // The translated caption needs less room in Chinese. The fixed width overrides the stretch
    // factor given below, so spare width goes to the edit.
    icon->setFixedWidth(
        VunSettings::instance()->getUiLocaleLang().language() == QLocale::Chinese ? 55 : 70);
    nickRow->addWidget(icon, 1);
    auto *separator = new QLabel(m_content);
    separator->setObjectName("labelLine");
    separator->setFixedSize(1, 17);
    nickRow->addWidget(separator);
    nickRow->addSpacing(12);
    m_nicknameEdit = new QCustomLineEdit(m_content);
    m_nicknameEdit->setPlaceholderText(tr("Enter yourname to communicate"));
    m_nicknameEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The limit counts UTF-16 units and also cuts text set by code, so a stored nickname of 30
    // units shows as its first 24.
    m_nicknameEdit->setMaxLength(24);
    connect(m_nicknameEdit, &QLineEdit::textChanged, this, &SetAvatarWidget::onInputChange);
    nickRow->addWidget(m_nicknameEdit, 5);
    content->addLayout(nickRow);
    content->addSpacing(5);
    m_underline = new QLabel(m_content);
    m_underline->setObjectName("labelLine");
    m_underline->setFixedHeight(1);
    content->addWidget(m_underline);
    content->addSpacing(10);

    m_networkError = new QLabel(m_content);
    m_networkError->setObjectName("labelNetworkError");
    m_networkError->setAlignment(Qt::AlignCenter);
    // The row keeps its height while empty, so the controls below don't jump when an error appears
    // or clears.
    m_networkError->setFixedHeight(20);
    content->addWidget(m_networkError);
    content->addSpacing(60);

    m_completeButton = new QPushButton(tr("Complete"), m_content);
    m_completeButton->setObjectName("btnComplete_meeting");
    // Stays disabled until showEvent has loaded the nickname and checked the state.
    m_completeButton->setEnabled(false);
    connect(m_completeButton, &QPushButton::clicked, this, &SetAvatarWidget::onComplete);
    content->addWidget(m_completeButton);
    content->addSpacing(42);

    auto *skipRow = new QHBoxLayout;
    skipRow->addStretch();
    auto *skip = new QPushButton(tr("Skip>>"), m_content);
    skip->setObjectName("btnSkip");
    skip->setCursor(Qt::PointingHandCursor);
    // Skip raises the same signal as a finished profile but sends nothing, so a photo chosen
    // before it is not uploaded.
    connect(skip, &QPushButton::clicked, this, &SetAvatarWidget::back);
    skipRow->addWidget(skip);
    content->addLayout(skipRow);

    layout->addWidget(m_content);
    layout->addSpacing(15);
}

void SetAvatarWidget::showEvent(QShowEvent *event)
{
    // Runs on every show, so the edit is set back to the stored nickname each time.
    QWidget::showEvent(event);
    const quint64 uid = CoreEngine::instance()->getUid();
    AvatarManager &avatars = AvatarManager::instance();
    if (avatars.hasAavatar(uid)) {
        // Kept in m_photo as well as shown, because onComplete uploads from there. With no stored
        // photo m_photo is left alone, and onComplete looks in the store again.
        m_photo = avatars.getUserAvatar(uid);
        showPhoto(m_photo, QSize(116, 116));
    } else {
        const QPixmap placeholder = ImageOp::maskDefaultImage(
            kBorder, QSize(116, 116), QStringLiteral(":Images/camera_gray.svg"), QSize(44, 44),
            tr("Set Profile Photo"), 0.0, QColor("#F8F8F8"));
        m_avatarButton->setPixmap(placeholder);
        m_avatarButton->setHoverPixmap(ImageOp::maskImage(placeholder, 0.5));
    }
    m_nicknameEdit->setText(CoreEngine::instance()->getNickname());
    m_completeButton->setDefault(true);
    // setText only signals a real change. If the nickname is empty and the edit was empty too,
    // onInputChange never runs, so the button is brought up to date here.
    updateCompleteButton();
}

void SetAvatarWidget::showPhoto(const QPixmap &picture, const QSize &size)
{
    // The hover picture is made from the finished round picture, so border and size match and only
    // the overlay appears under the mouse.
    const QPixmap round = ImageOp::magicAvatarSvg(picture, kBorder, size);
    m_avatarButton->setPixmap(round);
    m_avatarButton->setHoverPixmap(
        ImageOp::maskSvgImage(round, QStringLiteral(":Images/camera.svg"), QSize(44, 36), 0.5));
}

void SetAvatarWidget::paintEvent(QPaintEvent *)
{
    // A QWidget subclass doesn't draw its style sheet background by itself; without this the
    // translucent window would show nothing behind its controls.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void SetAvatarWidget::updateCompleteButton()
{
    // Only emptiness is tested, so a nickname of three spaces enables the button; onComplete
    // catches that case after simplifying the text.
    m_completeButton->setEnabled(m_connected && !m_nicknameEdit->text().isEmpty());
}

void SetAvatarWidget::onInputChange(const QString &)
{
    updateCompleteButton();
}

void SetAvatarWidget::onBasicBreakdown()
{
    m_connected = false;
    // The answer to a running request may not come any more, so the spinner must not wait for it.
    // The error text stays until the connection is back.
    m_spinner->stop();
    m_networkError->setText(tr("Failed to connect to server"));
    updateCompleteButton();
}

void SetAvatarWidget::onBasicReconnected()
{
    // Only the controls recover: an interrupted submission is not repeated, and the user presses
    // Complete again.
    m_connected = true;
    m_networkError->clear();
    updateCompleteButton();
}
