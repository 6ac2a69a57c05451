#include "alertpanel/popupnotice.h"

#include "journal.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Holds guarded pointers without owning the notices; a notice deletes itself on close.
QList<QPointer<PopupNotice>> &shown()
{
    static QList<QPointer<PopupNotice>> list;
    return list;
}

const int kMargin = 10;

} // namespace

PopupNotice::PopupNotice(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus)
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_autoCloseTimer(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice never ends the client, and never takes the focus from the window in use.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("popupNotice");
    setFixedSize(300, 96);
    setStyleSheet("QWidget#popupNotice{background:#FFFFFF;border:1px solid #DADADA;}"
                  "QLabel#noticeTitle{color:#202020;font-weight:bold;}"
                  "QLabel#noticeText{color:#606060;}"
                  "QPushButton#noticeClose{border:none;background:transparent;color:#909090;}");
    setAttribute(Qt::WA_StyledBackground);

    // Server texts: never read as rich text.
    m_title->setObjectName("noticeTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_text->setObjectName("noticeText");
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel *label : { m_title, m_text })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *close = new QPushButton(QStringLiteral("\u00D7"), this);
    close->setObjectName("noticeClose");
    close->setFixedSize(20, 20);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 12);
    layout->addLayout(header);
    layout->addWidget(m_text, 1);

    m_autoCloseTimer->setSingleShot(true);
    m_autoCloseTimer->setInterval(autoCloseDelayMs);
    connect(m_autoCloseTimer, &QTimer::timeout, this, &QWidget::close);
}

PopupNotice::~PopupNotice()
{
    // At this point the guarded pointers to this object are still set, so the comparison finds its
    // entry.
    shown().removeAll(this);
}

// The timer starts here only for a notice already on screen; otherwise showAnimation() starts it,
// so time spent hidden does not count.
void PopupNotice::setAutoClose(bool on)
{
    Journal::record(QStringLiteral("%1.setAutoClose").arg(metaObject()->className()), { on });
    m_autoClose = on;
    if (!on)
        m_autoCloseTimer->stop();
    else if (isVisible())
        m_autoCloseTimer->start();
}

void PopupNotice::setupContentWidget()
{
    Journal::record(QStringLiteral("%1.setupContentWidget").arg(metaObject()->className()));
    m_setUp = true;
    refreshContent();
}

// Calls the subclass's virtual title() and text(), so it cannot run from the base constructor,
// where the overrides are not yet in force.
void PopupNotice::refreshContent()
{
    m_title->setText(title());
    m_text->setText(text());
}

QString PopupNotice::titleText() const
{
    return m_title->text();
}

QString PopupNotice::bodyText() const
{
    return m_text->text();
}

void PopupNotice::showAnimation()
{
    Journal::record(QStringLiteral("%1.showAnimation").arg(metaObject()->className()));
    if (!m_setUp)
        refreshContent();
    shown().removeAll(nullptr);
    int bottom = 0;
    QRect area(0, 0, 1280, 800);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Each visible notice pushes the bottom edge above itself. With the 1280x800 area and a height
    // of 96, the first notice has bottom 789 and y 694; the next gets bottom 684 and y 589.
    bottom = area.bottom() - kMargin;
    for (const QPointer<PopupNotice> &other : qAsConst(shown())) {
        if (other != this && other->isVisible())
            bottom = qMin(bottom, other->y() - kMargin);
    }
    // QRect::right() and the bottom value are the last pixels inside, hence the +1: 1279 - 10 -
    // 300 + 1 gives x 970.
    move(area.right() - kMargin - width() + 1, bottom - height() + 1);
    // A notice shown a second time keeps its single entry.
    if (!shown().contains(this))
        shown().append(this);
    // Made transparent before show(), so that it does not flash at full opacity before the fade
    // begins.
    setWindowOpacity(0.0);
    show();
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(250);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    if (m_autoClose)
        m_autoCloseTimer->start();
}

QList<PopupNotice *> PopupNotice::openNotices()
{
    QList<PopupNotice *> list;
    for (const QPointer<PopupNotice> &notice : qAsConst(shown())) {
        if (notice)
            list.append(notice);
    }
    return list;
}

void PopupNotice::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the notice cancels the click, as with a button.
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    Journal::record(QStringLiteral("%1.contentClicked").arg(metaObject()->className()));
    // The handler may delete this notice, so close() is called only if the guard is still set.
    QPointer<PopupNotice> self(this);
    contentClicked();
    if (self)
        close();
}
