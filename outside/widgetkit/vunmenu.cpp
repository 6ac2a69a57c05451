/*
 * Shows its own actions as a column of flat buttons inside a white rounded box with an optional
 * arrow on one edge. addAction() and setItemMargins() throw all rows away and build them afresh
 * from actions(), so the action list is what counts and the buttons are disposable. setArrow()
 * reserves the room that paintEvent() then fills, and carpace() wraps the menu in a transparent
 * holder widget.
 */
#include "widgetkit/vunmenu.h"

#include "journal.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

VunMenu::VunMenu(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_layout->setSpacing(0);
}

QAction *VunMenu::addAction(const QString &text)
{
    auto *action = new QAction(text, this);
    QWidget::addAction(action);
    rebuildRows();
    return action;
}

void VunMenu::setItemMargins(const QMargins &margins)
{
    m_itemMargins = margins;
    rebuildRows();
}

void VunMenu::setArrow(const QSize &size, Qt::Edge edge, int offset)
{
    m_arrowSize = size;
    m_arrowEdge = edge;
    m_arrowOffset = offset;
    // The height is the arrow's depth away from the box on whichever edge, the width its extent
    // along that edge. A 14 by 7 arrow at the bottom gives margins 0, 4, 0, 11.
    const int h = size.height();
    m_layout->setContentsMargins(edge == Qt::LeftEdge ? h : 0, 4 + (edge == Qt::TopEdge ? h : 0),
                                 edge == Qt::RightEdge ? h : 0,
                                 4 + (edge == Qt::BottomEdge ? h : 0));
    adjustSize();
    update();
}

void VunMenu::rebuildRows()
{
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here; it returns null once the layout is empty.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (QAction *action : actions()) {
        // The text is shown as it stands: an ampersand is no mnemonic here.
        auto *row = new QPushButton(QString(action->text()).replace('&', "&&"), this);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        // Style sheet padding runs top, right, bottom, left, hence the right margin first; the top
        // and bottom item margins play no part.
        row->setStyleSheet(
            QStringLiteral("QPushButton{border:none;text-align:left;padding:0px %1px "
                           "0px %2px;min-height:30px;color:#333333;}"
                           "QPushButton:hover{background:#F0F2F5;}")
                .arg(m_itemMargins.right())
                .arg(m_itemMargins.left()));
        connect(row, &QPushButton::clicked, action, &QAction::trigger);
        m_layout->addWidget(row);
    }
    adjustSize();
}

QWidget *VunMenu::carpace(QWidget *window)
{
    // Built once: later calls return the same holder and ignore window.
    if (!m_carpace) {
        Journal::record("VunMenu.carpace", { actions().size() });
        m_carpace = new QWidget(window);
        m_carpace->setObjectName("VunMenuCarpace");
        m_carpace->setAttribute(Qt::WA_TranslucentBackground);
        auto *layout = new QVBoxLayout(m_carpace);
        layout->setContentsMargins(0, 0, 0, 0);
        setParent(m_carpace);
        layout->addWidget(this);
        // setParent() hides a widget, and a layout gives hidden widgets no room, so the menu must
        // be shown before the holder is sized.
        show();
        m_carpace->adjustSize();
        m_carpace->hide();
    }
    return m_carpace;
}

void VunMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = rect();
    const int h = m_arrowSize.height();
    QPolygonF arrow;
    const qreal w = m_arrowSize.width();
    switch (m_arrowEdge) {
    case Qt::BottomEdge:
        box.setBottom(box.bottom() - h);
        // At offset 20 an arrow 14 wide has its base from x 20 to 34 and its tip at 27.
        arrow << QPointF(m_arrowOffset, box.bottom())
              << QPointF(m_arrowOffset + w / 2, box.bottom() + h)
              << QPointF(m_arrowOffset + w, box.bottom());
        break;
    case Qt::TopEdge:
        box.setTop(box.top() + h);
        arrow << QPointF(m_arrowOffset, box.top()) << QPointF(m_arrowOffset + w / 2, box.top() - h)
              << QPointF(m_arrowOffset + w, box.top());
        break;
    case Qt::LeftEdge:
        box.setLeft(box.left() + h);
        arrow << QPointF(box.left(), m_arrowOffset)
              << QPointF(box.left() - h, m_arrowOffset + w / 2)
              << QPointF(box.left(), m_arrowOffset + w);
        break;
    case Qt::RightEdge:
        box.setRight(box.right() - h);
        arrow << QPointF(box.right(), m_arrowOffset)
              << QPointF(box.right() + h, m_arrowOffset + w / 2)
              << QPointF(box.right(), m_arrowOffset + w);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    if (!m_arrowSize.isEmpty())
        path.addPolygon(arrow);
    painter.fillPath(path.simplified(), QColor(0xFFFFFF));
}
