/*
 * Shows a small popup card with a user's picture and name beside a screen position.
 * showFloatWidget() builds the card, whose constructor reads picture and name once, then fits it
 * into the screen and shows it. The card has no parent and deletes itself when closed, so the
 * returned pointer is valid only until then.
 */
#include "enginecore.h"
#include "journal.h"
#include "peopleengine.h"
#include "profilepanel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace {

QString nameOf(quint64 uid)
{
    VunEngine::CoreEngine *core = VunEngine::CoreEngine::instance();
    // The signed-in user's name comes from the core engine, others from the contacts; an unknown
    // uid gives an empty name.
    if (uid == core->getUid())
        return core->getDisplayName();
    const auto user = VunEngine::ContactsEngine::instance()->findUserInfo(uid, false);
    return user ? user->displayName() : QString();
}

} // namespace

PersonInfoWidget::PersonInfoWidget(quint64 uid)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_uid(uid)
    , m_photo(new QLabel(this))
    , m_name(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the card must not count as closing the last window, which could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName("personInfoWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#personInfoWidget{background:#FFFFFF;border:1px solid #DADADA;}"
                  "QLabel{color:#202020;}");
    // The fixed size also makes width() and height() correct before the card is shown, as the
    // placement in showFloatWidget() needs.
    setFixedSize(240, 80);
    m_photo->setFixedSize(48, 48);
    m_photo->setScaledContents(true);
    m_photo->setPixmap(AvatarManager::instance().getUserAvatar(uid));
    // A name chosen by a user: never read as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setText(nameOf(uid));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(m_photo);
    layout->addWidget(m_name, 1);
}

QString PersonInfoWidget::nameText() const
{
    return m_name->text();
}

PersonInfoWidget *PersonInfoWidget::showFloatWidget(quint64 uid, const QPoint &position, int mode)
{
    Journal::record("PersonInfoWidget.showFloatWidget", { uid, position, mode });
    auto *card = new PersonInfoWidget(uid);
    QPoint corner = position + QPoint(10, 0);
    QScreen *screen = QGuiApplication::screenAt(position);
    // The position may lie outside every screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // On an area spanning x 0 to 1919, a position at 1900 asks for 1910 and is held to 1920 -
        // 240 = 1680. The outer qMax lets the left and top edges win if the area is smaller than
        // the card.
        corner.setX(qMax(area.left(), qMin(corner.x(), area.right() + 1 - card->width())));
        corner.setY(qMax(area.top(), qMin(corner.y(), area.bottom() + 1 - card->height())));
    }
    card->move(corner);
    card->show();
    return card;
}
