/*
 * Measures, paints and hit-tests a column of entries kept as QAction objects, and runs it as a
 * blocking pop-up. sizeHint(), actionAt() and paintEvent() each walk the list with the same row
 * heights, so a change to the row geometry belongs in all three. A mouse move stores the hover in
 * the actions' checked flags and painting reads it from there. Releasing on an entry emits its
 * signal and hides the menu, and hideEvent() then disposes of the container and ends the loop in
 * which exec() waits.
 */
#include "leftsettingmenu.h"

#include <QAction>
#include <QEventLoop>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const QMargins LeftSettingMenu::entryMargins(20, 10, 20, 10);
const QMargins LeftSettingMenu::contentMargins(0, 4, 0, 0);

namespace {

// A tag kept in the action's data by addAction() and compared in paintEvent(); it is not shown as
// text.
const char kRedDot[] = "RedDot";
// Below the last entry: the pointer of the settings menu and the rounded bottom.
const int kBottomSpace = 16;
// This strip is left out of the white body for both menu types, so the body ends 16 - 12 = 4
// pixels below the last entry.
const int kPointerHeight = 12;

} // namespace

LeftSettingMenu::LeftSettingMenu(int menuType)
    : QWidget(nullptr)
    , menuType(menuType)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events arrive only while a button is held, and the hover would not
    // follow the cursor.
    setMouseTracking(true);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
}

QAction *LeftSettingMenu::addAction(const QString &text, const QIcon &icon, QObject *receiver,
                                    const char *member, bool redDot)
{
    auto *action = new QAction(icon, text, this);
    // setChecked() does nothing on an action that is not checkable, and the checked flag carries
    // the hover.
    action->setCheckable(true);
    if (redDot)
        action->setData(QString::fromLatin1(kRedDot));
    // The slot is a SLOT() string, hence the string form of connect. With either pointer null the
    // entry is shown but not connected.
    if (receiver && member)
        connect(action, SIGNAL(triggered(bool)), receiver, member);
    actions.append(action);
    adjustSize();
    return action;
}

QAction *LeftSettingMenu::addSeparator()
{
    auto *action = new QAction(this);
    action->setSeparator(true);
    actions.append(action);
    adjustSize();
    return action;
}

// With a widest text of 60 pixels, three entries and one separator, the width is 20 + 20 + 60 + 24
// = 124 and the height 4 + 3 * 32 + 1 + 16 = 117.
QSize LeftSettingMenu::sizeHint() const
{
    const QFontMetrics metrics(font());
    int textWidth = 0;
    int height = contentMargins.top();
    for (const QAction *action : actions) {
        textWidth = qMax(textWidth, metrics.horizontalAdvance(action->text()));
        height += action->isSeparator() ? separatorHeight : entryHeight;
    }
    // The text starts at 44 (left margin and icon column) and keeps the right margin.
    return QSize(entryMargins.left() + entryMargins.right() + textWidth + 24,
                 height + kBottomSpace);
}

QAction *LeftSettingMenu::actionAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() >= width())
        return nullptr;
    // The rows as paintEvent lays them out, from the content margin down.
    int top = contentMargins.top();
    // Each row includes its top line but not its bottom one: with two entries, y 35 still belongs
    // to the first (4 to 35) and y 36 to the second.
    for (QAction *action : actions) {
        const int height = action->isSeparator() ? separatorHeight : entryHeight;
        if (pos.y() >= top && pos.y() < top + height)
            return action->isSeparator() ? nullptr : action;
        top += height;
    }
    return nullptr;
}

void LeftSettingMenu::exec(const QPoint &pos)
{
    container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    // This reparents the menu to the container, which owns it from here on; that is why the menu
    // must come from new.
    layout->addWidget(this, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    container->setAttribute(Qt::WA_TranslucentBackground);
    // Closing the pop-up must not count as closing the last window of the application.
    container->setAttribute(Qt::WA_QuitOnClose, false);
    auto *shadow = new QGraphicsDropShadowEffect(container);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 76));
    shadow->setBlurRadius(10);
    container->setGraphicsEffect(shadow);

    QEventLoop eventLoop;
    loop = &eventLoop;
    container->move(pos);
    container->show();
    // The menu can be destroyed while the nested loop runs, so the guard is tested before the
    // member is written. The member has to be cleared because it points to a loop on this stack
    // frame.
    QPointer<LeftSettingMenu> self(this);
    eventLoop.exec();
    if (self)
        self->loop = nullptr;
}

void LeftSettingMenu::mouseMoveEvent(QMouseEvent *event)
{
    QAction *hovered = actionAt(event->pos());
    for (QAction *action : qAsConst(actions)) {
        if (action->isSeparator())
            continue;
        // Clears the old hover as well as setting the new one, since the actions are not in an
        // exclusive group. A disabled entry is not highlighted.
        action->setChecked(action == hovered && action->isEnabled());
    }
    update();
    QWidget::mouseMoveEvent(event);
}

void LeftSettingMenu::mouseReleaseEvent(QMouseEvent *event)
{
    QAction *action = actionAt(event->pos());
    if (!action) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Releasing on a disabled entry does nothing and leaves the menu open.
    if (!action->isEnabled())
        return;
    // Emitted directly, because trigger() would also toggle the checked flag that serves as the
    // hover mark.
    emit action->triggered(true);
    hide();
}

// Reached both from hide() after a choice and from the container closing on a click outside, which
// hides its children.
void LeftSettingMenu::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (container) {
        container->close();
        // Takes the menu and its entries with it.
        container->deleteLater();
    }
    if (loop)
        loop->exit(0);
}

void LeftSettingMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width(), height() - kPointerHeight), 3, 3);
    if (menuType == 0) {
        const QRect r = rect();
        // The pointer overlaps the body by a pixel so that the union has no seam: at height 100
        // the body covers y 0 to 87, the pointer's base lies at 87 and its tip at 95.
        QPainterPath pointer;
        pointer.moveTo(r.left() + 14, r.bottom() - 12);
        pointer.lineTo(r.left() + 22, r.bottom() - 4);
        pointer.lineTo(r.left() + 30, r.bottom() - 12);
        pointer.closeSubpath();
        outline = outline.united(pointer);
    }
    painter.fillPath(outline, QColor("#FFFFFF"));

    int top = contentMargins.top();
    for (const QAction *action : qAsConst(actions)) {
        if (action->isSeparator()) {
            painter.setPen(QPen(QColor("#E5E5E5"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawLine(20, top, rect().right() - 20, top);
            top += separatorHeight;
            continue;
        }
        const QRect row(0, top, width(), entryHeight);
        const bool enabled = action->isEnabled();
        const bool hovered = enabled && action->isChecked();
        if (hovered)
            painter.fillRect(row, QColor("#ECECEC"));
        if (action->data().toString() == QLatin1String(kRedDot)) {
            const QColor red("#FF6741");
            painter.setPen(red);
            painter.setBrush(red);
            painter.drawEllipse(row.right() - 10, row.top() + 14, 6, 6);
            painter.setBrush(Qt::NoBrush);
        }
        // A disabled entry gets no icon, but its column stays empty so that the texts line up.
        if (enabled) {
            const QRect iconRect(row.left() + 19, row.top() + 8, 16, 16);
            const QPixmap icon = action->icon().pixmap(
                iconRect.size(), hovered ? QIcon::Active : QIcon::Normal, QIcon::Off);
            painter.drawPixmap(iconRect, icon);
        }
        painter.setPen(QColor(enabled ? "#202020" : "#B2B2B2"));
        painter.setFont(font());
        // Both corners are inclusive. At the hinted width of 124 the text spans x 44 to 103,
        // exactly the 60 pixels measured in sizeHint().
        const QRect textRect(QPoint(row.left() + 44, row.top() + 6),
                             QPoint(row.right() - 20, row.bottom() - 6));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, action->text());
        top += entryHeight;
    }
}
