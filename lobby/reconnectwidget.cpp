#include "reconnectwidget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <qdrawutil.h>

ReconnectWidget::ReconnectWidget(QWidget *parent)
    : QWidget(parent)
    , textLabel(new QLabel(tr("Network is bad, please check network setting")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *inner = new QWidget(this);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto *icon = new QLabel(inner);
    icon->setFixedSize(20, 20);
    icon->setObjectName(QStringLiteral("warningIcon"));
    row->addWidget(icon);
    textLabel->setParent(inner);
    row->addWidget(textLabel);
    row->addStretch(1);
    layout->addWidget(inner);

    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(4, 4, 4, 4);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(388, 48);
    QFile sheet(QStringLiteral(":/im/qss/reconnectwidget.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void ReconnectWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    static const QPixmap shadow(":/im/images/common/shadow.png");
    const QMargins m(4, 4, 4, 4);
    QPainter painter(this);
    qDrawBorderPixmap(&painter, rect(), m, shadow, shadow.rect(), m, QTileRules(Qt::StretchTile));
}
