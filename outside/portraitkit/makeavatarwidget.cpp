#include "journal.h"
#include "portraitkit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 200;

// Drawn, not loaded: the offline editor needs no picture files.
QPixmap demoPicture(int index)
{
    // The remainder selects the colour, so index must not be negative; 3 would give the first
    // colour again.
    static const QColor colours[] = { QColor("#4C6DF2"), QColor("#F2994C"), QColor("#3DBE8B") };
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(colours[index % 3]);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QRectF(65, 35, 70, 70));
    // This ellipse reaches down to y 235, and the 200 pixel picture cuts it off to leave a pair of
    // shoulders below the head.
    painter.drawEllipse(QRectF(30, 115, 140, 120));
    return picture;
}

} // namespace

MakeAvatarWidget::MakeAvatarWidget(QWidget *parent)
    : QWidget(parent)
    , m_pictures(new QButtonGroup(this))
{
    Journal::record(QStringLiteral("MakeAvatarWidget.create"));
    setObjectName(QStringLiteral("MakeAvatarWidget"));
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setIcon(QIcon(demoPicture(i)));
        button->setIconSize(QSize(96, 96));
        m_pictures->addButton(button, i);
        row->addWidget(button);
    }
    connect(m_pictures, &QButtonGroup::idClicked, this, [this](int id) { m_chosen = id; });
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    ok->setProperty("textButton", true);
    cancel->setProperty("textButton", true);
    connect(ok, &QPushButton::clicked, this, [this] {
        Journal::record(QStringLiteral("MakeAvatarWidget.clickBtnOk"), { m_chosen });
        emit clickBtnOk();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Journal::record(QStringLiteral("MakeAvatarWidget.clickBtnCancel"));
        emit clickBtnCancel();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

QPixmap MakeAvatarWidget::getPixmap() const
{
    // Gives a null pixmap while nothing is chosen, so a caller can tell that case apart.
    return m_chosen < 0 ? QPixmap() : demoPicture(m_chosen);
}

int MakeAvatarWidget::demoCount() const
{
    return m_pictures->buttons().size();
}

void MakeAvatarWidget::choose(int index)
{
    // An index without a button yields null here, and m_chosen then falls back to -1.
    QAbstractButton *button = m_pictures->button(index);
    if (button)
        button->setChecked(true);
    m_chosen = button ? index : -1;
}
