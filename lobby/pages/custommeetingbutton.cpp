/*
 * Builds a tile from two labels in a row and paints its background by hand, so the labels, being
 * children, are drawn over the picture and the card. The constructor fixes the height, and
 * paintEvent derives both shapes from the current rect, so they follow the width.
 */
#include "custommeetingbutton.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

CustomMeetingButton::CustomMeetingButton(QString iconPath, QString text, QWidget *parent)
    : QAbstractButton(parent)
    , iconLabel(new QLabel(this))
    , textLabel(new QLabel(text, this))
{
    iconLabel->setObjectName("iconLabel");
    iconLabel->setFixedSize(40, 40);
    textLabel->setObjectName("textLabel");
    textLabel->setFixedHeight(40);

    auto *layout = new QHBoxLayout(this);
    layout->addSpacing(18);
    layout->addWidget(iconLabel);
    layout->addSpacing(18);
    layout->addWidget(textLabel);
    layout->addStretch();

    // If the sheet cannot be opened, looks stays empty and only the icon rule applies.
    QFile sheet(QStringLiteral(":/im/qss/meeting/custommeetingbutton.qss"));
    const QString looks
        = sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
    // The picture is the caller's, known only here; the rest of the card is the sheet's.
    setStyleSheet(
        looks + QStringLiteral("CustomMeetingButton #iconLabel {image: url(%1);}").arg(iconPath));
    setFixedHeight(90);
    setMinimumWidth(270);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CustomMeetingButton::paintEvent(QPaintEvent *event)
{
    // QAbstractButton leaves paintEvent pure virtual, so the call goes to QWidget.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile picture's frame reaches past the card at the top and the bottom.
    QSvgRenderer frame(QStringLiteral(":/chat/images/chat/meeting_item_bg.svg"));
    frame.render(&painter, QRectF(rect().adjusted(0, -5, 0, 5)));
    QPainterPath card;
    // Inset by 8 at the sides and 5 above and below: a 270 x 90 tile gets a 254 x 80 card.
    card.addRoundedRect(QRectF(rect().adjusted(8, 5, -8, -5)), 8, 8, Qt::AbsoluteSize);
    painter.fillPath(card, QColor("#FFFFFF"));
}
