#include "numberlabel.h"

#include "corekit.h"

#include <QFile>
#include <QPainter>

NumberLabel::NumberLabel(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFile sheet(QStringLiteral(":/im/qss/numberlabel.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void NumberLabel::setNumber(int value)
{
    number = value;
    update();
}

QString NumberLabel::badgeText(int value)
{
    if (value < 1)
        return QString();
    return value < 100 ? QString::number(value) : QStringLiteral("99+");
}

QRect NumberLabel::badgeRect(int value)
{
    if (value < 1)
        return QRect();
    return value > 9 ? QRect(0, 0, 22, 22) : QRect(4, 4, 14, 14);
}

void NumberLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (number < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const QRect rect = badgeRect(number);
    ImageOp::drawSvg(&painter, rect,
                     number > 9 ? QStringLiteral(":/im/images/leftside/unread_bg_2.svg")
                                : QStringLiteral(":/im/images/leftside/unread_bg_1.svg"));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, badgeText(number));
}

void NumberLabel::paintRedDot()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red("#FF6741");
    painter.setPen(red);
    painter.setBrush(red);
    painter.drawEllipse(4, 4, 6, 6);
}
