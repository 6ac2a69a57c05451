#include "emoticonmenu.h"

#include "emoticonitem.h"

#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>

namespace {
const char *const kFolder = ":/homework/images/homework/emotion/";
const char *const kSymbols[]
    = { "right.svg", "cross.svg", "heart.svg", "praise.svg", "smile.svg", "cry.svg" };
const int kColumns = 6;
const int kCell = 40;
} // namespace

EmoticonMenu::EmoticonMenu(QWidget *parent)
    : QWidget(parent)
    , tableWidget(new QTableWidget(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(272, 82);

    tableWidget->setFixedWidth(240);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->horizontalHeader()->setVisible(false);
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setMouseTracking(true);
    tableWidget->viewport()->setAttribute(Qt::WA_Hover);
    tableWidget->setItemDelegate(new EmoticonItem(this));
    tableWidget->setColumnCount(kColumns);
    QFile sheetFile(QStringLiteral(":/im/qss/homework/EmoticonMenu.qss"));
    const QString sheet
        = sheetFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheetFile.readAll()) : QString();
    tableWidget->setObjectName(QStringLiteral("emoticonTable"));
    tableWidget->setStyleSheet(sheet);

    auto *inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("emoticonInner"));
    inner->setStyleSheet(sheet);
    auto *innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(10, 10, 10, 10);
    innerLayout->setSpacing(0);
    innerLayout->addWidget(tableWidget);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(inner);

    connect(tableWidget, &QTableWidget::itemClicked, this, &EmoticonMenu::onItemClicked);

    int row = -1;
    int column = 0;
    for (const char *symbol : kSymbols) {
        const QString path = QLatin1String(kFolder) + QLatin1String(symbol);
        if (column == 0) {
            row = tableWidget->rowCount();
            tableWidget->insertRow(row);
            tableWidget->setRowHeight(row, kCell);
        }
        auto *item = new QTableWidgetItem(QIcon(path), QString());
        item->setData(Qt::UserRole, path);
        tableWidget->setItem(row, column, item);
        column = (column + 1) % kColumns;
    }
    for (int c = 0; c < kColumns; ++c)
        tableWidget->setColumnWidth(c, kCell);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 76));
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);
}

void EmoticonMenu::onItemClicked(QTableWidgetItem *item)
{
    if (item)
        emit selected(item->data(Qt::UserRole).toString());
    hide();
    tableWidget->clearSelection();
}

void EmoticonMenu::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hide();
}

// In the 272 x 82 widget the body spans 6 to 266 across and 6 to 69 down; the arrow runs from 129
// and 143 on its lower edge to the tip at (136, 76).
void EmoticonMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
    r.setBottom(r.bottom() - 7);
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    QPainterPath arrow;
    const qreal cx = r.center().x();
    arrow.moveTo(cx - 7, r.bottom());
    arrow.lineTo(cx, r.bottom() + 7);
    arrow.lineTo(cx + 7, r.bottom());
    arrow.closeSubpath();
    painter.fillPath(path.united(arrow), QColor("#FFFFFF"));
}
