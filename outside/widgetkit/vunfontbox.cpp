/*
 * Draws a small bubble with rows of exclusive buttons for shape, size and colour, and reports
 * picks by signal. addRow() builds each row and numbers its buttons from 0, and that number is the
 * index used by the setters, the signals and the tables of sizes and colours. A click stores the
 * index and emits, while a setter stores it and checks the button without emitting, so a caller
 * can restore a choice without hearing it back.
 */
#include "widgetkit/vunfontbox.h"

#include "journal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const int kSizes[VunFontBox::kSizeCount] = { 2, 4, 6, 8 };
// Written as 0xRRGGBB without alpha; a QColor built from a QRgb ignores alpha, so they still paint
// opaque.
const QRgb kColors[VunFontBox::kColorCount]
    = { 0x000000, 0xFFFFFF, 0x2B7CF6, 0x1DB954, 0xF5222D, 0xFAAD14 };
// Arrow depth in pixels, shared by the layout margins and paintEvent(), which must agree or the
// buttons would overlap the arrow.
const int kArrow = 7;
} // namespace

VunFontBox::VunFontBox(Qt::ArrowType arrow, bool withShape, QWidget *parent, int boxStyle)
    : QWidget(parent)
    , m_arrow(arrow)
    , m_withShape(withShape)
    , m_boxStyle(boxStyle)
{
    Journal::record("VunFontBox.create", { int(arrow), withShape, boxStyle });
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8 + (arrow == Qt::UpArrow ? kArrow : 0), 8,
                               8 + (arrow == Qt::DownArrow ? kArrow : 0));
    layout->setSpacing(6);
    if (withShape) {
        m_shapes = addRow(layout, kShapeCount, "shape");
        connect(m_shapes, &QButtonGroup::idClicked, this, [this](int id) {
            m_shape = id;
            emit shapeChanged(id);
        });
    }
    m_sizes = addRow(layout, kSizeCount, "size");
    connect(m_sizes, &QButtonGroup::idClicked, this, [this](int id) {
        m_size = id;
        emit sizeChanged(id);
        // Only a box without a shape row sends this second signal, and it too carries the index:
        // id 2 stands for size 6.
        if (!m_withShape)
            emit textFontSizeSettingChanged(id);
    });
    m_colors = addRow(layout, kColorCount, "color");
    for (int i = 0; i < kColorCount; ++i)
        m_colors->button(i)->setStyleSheet(
            QStringLiteral("QToolButton{background:%1;border:1px solid #C0C4CC;}"
                           "QToolButton:checked{border:2px solid #2B7CF6;}")
                .arg(QColor(kColors[i]).name()));
    connect(m_colors, &QButtonGroup::idClicked, this, [this](int id) {
        m_color = id;
        emit colorChanged(id);
    });
    // Stored indexes and checked buttons start in step at 0. The rows must exist by now, since
    // setSize() and setColor() use their groups without a null test.
    setShape(0);
    setSize(0);
    setColor(0);
    adjustSize();
    // An explicit hide keeps the box from appearing along with its parent.
    hide();
}

QButtonGroup *VunFontBox::addRow(QVBoxLayout *layout, int count, const char *kind)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i));
        button->setCheckable(true);
        button->setFixedSize(20, 20);
        if (qstrcmp(kind, "size") == 0)
            button->setText(QString::number(kSizes[i]));
        else if (qstrcmp(kind, "shape") == 0)
            button->setText(QStringLiteral("~/□○").mid(i, 1));
        group->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    return group;
}

void VunFontBox::setShape(int shape)
{
    if (shape < 0 || shape >= kShapeCount)
        return;
    m_shape = shape;
    // Without a shape row the index is kept, but there is no button to check.
    if (m_shapes)
        m_shapes->button(shape)->setChecked(true);
}

void VunFontBox::setSize(int index)
{
    if (index < 0 || index >= kSizeCount)
        return;
    m_size = index;
    m_sizes->button(index)->setChecked(true);
}

void VunFontBox::setColor(int index)
{
    if (index < 0 || index >= kColorCount)
        return;
    m_color = index;
    m_colors->button(index)->setChecked(true);
}

int VunFontBox::getSelectedSize() const
{
    return kSizes[m_size];
}

int VunFontBox::getSelectedColor() const
{
    return int(kColors[m_color]);
}

QIcon VunFontBox::getIcon(const QIcon &base) const
{
    QIcon icon;
    const QSize size(36, 36);
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Active, QIcon::Selected })
        for (QIcon::State state : { QIcon::Off, QIcon::On }) {
            QPixmap pixmap = base.pixmap(size, mode, state);
            if (pixmap.isNull())
                continue;
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QColor(0xC0C4CC));
            painter.setBrush(QColor(kColors[m_color]));
            // A dot of 8 pixels, 3 in from the right and bottom: in a 36 pixel pixmap it spans 25
            // to 33.
            painter.drawEllipse(QRect(pixmap.width() - 11, pixmap.height() - 11, 8, 8));
            painter.end();
            icon.addPixmap(pixmap, mode, state);
        }
    return icon;
}

void VunFontBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = rect();
    QPainterPath path;
    // The arrow is cut out of the widget's own height: a widget 100 high with a down arrow has its
    // box end at 93 and the tip at 100.
    if (m_arrow == Qt::DownArrow)
        box.setBottom(box.bottom() - kArrow);
    else if (m_arrow == Qt::UpArrow)
        box.setTop(box.top() + kArrow);
    path.addRoundedRect(box, 4, 4);
    const qreal cx = box.center().x();
    QPolygonF arrow;
    if (m_arrow == Qt::DownArrow)
        arrow << QPointF(cx - kArrow, box.bottom()) << QPointF(cx, box.bottom() + kArrow)
              << QPointF(cx + kArrow, box.bottom());
    else if (m_arrow == Qt::UpArrow)
        arrow << QPointF(cx - kArrow, box.top()) << QPointF(cx, box.top() - kArrow)
              << QPointF(cx + kArrow, box.top());
    path.addPolygon(arrow);
    // Merges box and arrow into one outline, so the shared edge leaves no seam.
    path = path.simplified();
    painter.fillPath(path, m_boxStyle == 1 ? QColor(0xFFFFFF) : QColor(0x2B2C33));
}
