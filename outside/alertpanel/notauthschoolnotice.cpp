#include "alertpanel/notauthschoolnotice.h"

#include "journal.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

NotAuthSchoolNotice::NotAuthSchoolNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_text(new QLabel(this))
{
    Journal::record("NotAuthSchoolNotice.create");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName("notAuthSchoolNotice");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#notAuthSchoolNotice{background:#FFFFFF;border:1px solid #DADADA;}"
                  "QLabel#noticeTitle{color:#202020;font-weight:bold;}"
                  "QLabel#noticeText{color:#606060;}");
    setFixedSize(340, 150);

    auto *title = new QLabel(tr("Notice"), this);
    title->setObjectName("noticeTitle");
    m_text->setObjectName("noticeText");
    m_text->setWordWrap(true);
    m_text->setText(tr("Your institution has not been authorised yet. Its functions become "
                       "available once the authorisation is complete."));
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("noticeOk");
    ok->setProperty("textButton", true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
}

QString NotAuthSchoolNotice::bodyText() const
{
    return m_text->text();
}

void NotAuthSchoolNotice::showEvent(QShowEvent *event)
{
    Journal::record("NotAuthSchoolNotice.show");
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting the window's own centre gives its top left corner: on a 1920x1040 area at
        // the origin, (959,519) minus (169,74) places it at (790,445).
        move(area.center() - rect().center());
    }
    QWidget::showEvent(event);
}
