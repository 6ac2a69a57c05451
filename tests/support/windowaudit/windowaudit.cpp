#include "windowaudit.h"

#include "resourcepack.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The widget's place in its window, for the fault lines.
QString pathOf(const QWidget *widget, const QWidget *window)
{
    QStringList names;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
        if (w == window)
            break;
    }
    return names.join(QLatin1Char('/'));
}

// Children of another top-level window, and the web engine's own widgets, are not this
// window's to judge.
bool belongsTo(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isWindow())
            return false;
        const QWidget *parent = w->parentWidget();
        if (parent && parent->inherits("QWebEngineView"))
            return false;
    }
    return true;
}

bool insideScrollingViewport(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w)
            return true;
    }
    return false;
}

QString shownText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

int textWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What the widget itself paints, children included, on a transparent ground.
bool drawsNothing(QWidget *widget)
{
    QImage picture(widget->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}

// What the ink of a text's lines needs of the height, from the top of its first line's ink
// to the bottom of its last line's.
int textInkHeight(const QFontMetrics &metrics, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QRect first = metrics.tightBoundingRect(lines.first());
    const QRect last = metrics.tightBoundingRect(lines.last());
    return (lines.size() - 1) * metrics.lineSpacing() + last.bottom() - first.top() + 1;
}

// The picture a button's sheets give it ("image: url(...)"), as far as a plain reading of
// the sheets tells: the rules of the button's own sheet, of its ancestors' and of the
// application's whose last part names the button's class, its object name and its dynamic
// properties, without a pseudo-state; the nearest sheet's last such rule holds.
QString sheetPicture(const QPushButton *button)
{
    static const QRegularExpression rulePattern(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression imagePattern(
        QStringLiteral("(?:^|;)\\s*image\\s*:\\s*url\\(\\s*['\"]?([^'\")]+)['\"]?\\s*\\)"));
    static const QRegularExpression partPattern(QStringLiteral(
        "^(\\*|[A-Za-z_:]*)((?:#[A-Za-z0-9_]+|\\[[A-Za-z0-9_]+=\"?[^\\]\"]*\"?\\])*)$"));
    static const QRegularExpression qualifierPattern(
        QStringLiteral("#([A-Za-z0-9_]+)|\\[([A-Za-z0-9_]+)=\"?([^\\]\"]*)\"?\\]"));
    auto matches = [button](QString selector) {
        selector = selector.trimmed();
        const int space = selector.lastIndexOf(QRegularExpression(QStringLiteral("[\\s>]")));
        const QString last = selector.mid(space + 1);
        const QRegularExpressionMatch part = partPattern.match(last);
        if (!part.hasMatch())
            return false;
        const QString type = part.captured(1);
        if (!type.isEmpty() && type != QLatin1String("*") && !button->inherits(qPrintable(type)))
            return false;
        auto qualifiers = qualifierPattern.globalMatch(part.captured(2));
        while (qualifiers.hasNext()) {
            const QRegularExpressionMatch q = qualifiers.next();
            if (!q.captured(1).isEmpty() && q.captured(1) != button->objectName())
                return false;
            if (!q.captured(2).isEmpty()
                && button->property(qPrintable(q.captured(2))).toString() != q.captured(3))
                return false;
        }
        return true;
    };
    QStringList sheets;
    for (const QWidget *w = button; w; w = w->parentWidget())
        sheets << w->styleSheet();
    sheets << qApp->styleSheet();
    for (const QString &sheet : qAsConst(sheets)) {
        QString found;
        QString text = sheet;
        text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption));
        auto rules = rulePattern.globalMatch(text);
        while (rules.hasNext()) {
            const QRegularExpressionMatch rule = rules.next();
            const QRegularExpressionMatch image = imagePattern.match(rule.captured(2));
            if (!image.hasMatch())
                continue;
            for (const QString &selector : rule.captured(1).split(QLatin1Char(',')))
                if (matches(selector))
                    found = image.captured(1);
        }
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The box a push button draws its icon and text in, after its sheet's borders and padding.
QRect pushButtonContents(QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

void checkButton(QAbstractButton *button, const QString &where, QStringList &faults)
{
    const QString text = shownText(button->text());
    auto *push = qobject_cast<QPushButton *>(button);
    auto *tool = qobject_cast<QToolButton *>(button);
    const bool showsText = !text.isEmpty()
        && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull());
    const bool showsIcon
        = !button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly);

    if (!showsText && !showsIcon && drawsNothing(button)) {
        faults << where + QStringLiteral(": draws nothing (no text, icon or picture)");
        return;
    }

    // Check boxes and radio buttons: the text's room beside the indicator.
    auto beside = [button](QStyle::SubElement element) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(element, &option, button);
    };
    QRect room = button->contentsRect();
    if (push)
        room = pushButtonContents(push);
    else if (qobject_cast<QCheckBox *>(button))
        room = beside(QStyle::SE_CheckBoxContents);
    else if (qobject_cast<QRadioButton *>(button))
        room = beside(QStyle::SE_RadioButtonContents);
    if (room.width() <= 0 || room.height() <= 0) {
        faults << where
                + QStringLiteral(": no room to draw in (%1 x %2 inside %3 x %4)")
                      .arg(room.width())
                      .arg(room.height())
                      .arg(button->width())
                      .arg(button->height());
        return;
    }
    int needed = 0;
    if (showsIcon) {
        const QSize icon = button->iconSize();
        if (icon.width() > room.width() || icon.height() > room.height())
            faults << where
                    + QStringLiteral(": smaller than its icon (%1 x %2 for %3 x %4)")
                          .arg(room.width())
                          .arg(room.height())
                          .arg(icon.width())
                          .arg(icon.height());
        needed = icon.width() + (showsText ? 4 : 0);
    }
    if (push && !showsText && !showsIcon) {
        // The sheet scales its picture down to the room it has, so a squeezed button still
        // draws a speck of it: its room is measured against the picture's own size.
        const QString picture = sheetPicture(push);
        const QSize natural = picture.isEmpty() ? QSize() : QImageReader(picture).size();
        if (natural.isValid()
            && (natural.width() > room.width() || natural.height() > room.height()))
            faults << where
                    + QStringLiteral(": smaller than its picture (%1 x %2 for %3 x %4)")
                          .arg(room.width())
                          .arg(room.height())
                          .arg(natural.width())
                          .arg(natural.height());
    }
    if (showsText) {
        needed += textWidth(button->fontMetrics(), text);
        if (needed > room.width())
            faults << where
                    + QStringLiteral(": text \"%1\" needs %2 pixels, has %3")
                          .arg(text)
                          .arg(needed)
                          .arg(room.width());
        // The text is centred in its room: what its ink needs of the height is cut off.
        const int inkHeight = textInkHeight(button->fontMetrics(), text);
        if (inkHeight > room.height())
            faults << where
                    + QStringLiteral(": text \"%1\" needs %2 pixels of height, has %3")
                          .arg(text)
                          .arg(inkHeight)
                          .arg(room.height());
    }
}

// The size of the ink of a label's text, laid out as the label lays it out: the advance of
// a text includes the side bearings of its last glyph, which may run past the room unseen,
// and a line's height the room above and below its glyphs.
QSize inkSize(const QLabel *label, int advance)
{
    QImage picture(advance + 16, qMax(1, label->height()) * 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(8, 0);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        document.drawContents(&painter);
    } else {
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, advance + 8, picture.height()), Qt::AlignLeft | Qt::AlignTop,
                         label->text());
    }
    painter.end();
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 0)
                box |= QRect(x, y, 1, 1);
    }
    return box.size();
}

void checkLabel(QLabel *label, const QString &where, QStringList &faults)
{
    if (label->wordWrap() || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull()
        || label->movie())
        return;
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    // What the label itself asks for, as a layout is told: its text laid out the way the
    // label lays it out (plain or rich), less its margins.
    const QMargins margins = label->contentsMargins();
    const QSize hint = label->sizeHint();
    const int needed = hint.width() - margins.left() - margins.right() - 2 * label->margin();
    const int neededHeight = hint.height() - margins.top() - margins.bottom() - 2 * label->margin();
    if (needed <= room.width() && neededHeight <= room.height())
        return;
    const QSize ink = inkSize(label, qMax(needed, 1));
    if (needed > room.width() && ink.width() > room.width())
        faults << where
                + QStringLiteral(": text \"%1\" needs %2 pixels, has %3")
                      .arg(label->text().left(60))
                      .arg(needed)
                      .arg(room.width());
    if (neededHeight > room.height() && ink.height() > room.height())
        faults << where
                + QStringLiteral(": text \"%1\" needs %2 pixels of height, has %3")
                      .arg(label->text().left(60))
                      .arg(ink.height())
                      .arg(room.height());
}

} // namespace

namespace WindowAudit {

void applyClientLooks()
{
    static VunResource resources;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY2(app, "the looks need the widget application");
    // As the launcher's start-up: the whole sheet as UTF-8 text, then the font.
    QFile styleSheetFile(QStringLiteral(":/qss/global.qss"));
    QVERIFY2(styleSheetFile.open(QIODevice::ReadOnly), "the application sheet is missing");
    const QString styleSheet = QString::fromUtf8(styleSheetFile.readAll());
    if (!styleSheet.isEmpty())
        app->setStyleSheet(styleSheet);
    QFont font;
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

QStringList faults(QWidget *window)
{
    QStringList found;
    if (!window || !window->isVisible()) {
        found << QStringLiteral("the window is not shown");
        return found;
    }
    // Layouts and sheets settle before anything is measured.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QRect windowRect = window->rect();
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !belongsTo(widget, window))
            continue;
        widget->ensurePolished();
        const QString where = pathOf(widget, window);
        if (widget->width() <= 0 || widget->height() <= 0) {
            found << where
                    + QStringLiteral(": visible with zero size (%1 x %2)")
                          .arg(widget->width())
                          .arg(widget->height());
            continue;
        }
        if (!insideScrollingViewport(widget, window)) {
            const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
            if (!windowRect.contains(inWindow))
                found << where
                        + QStringLiteral(": lies outside its window (%1,%2 %3 x %4 in %5 x %6)")
                              .arg(inWindow.x())
                              .arg(inWindow.y())
                              .arg(inWindow.width())
                              .arg(inWindow.height())
                              .arg(windowRect.width())
                              .arg(windowRect.height());
        }
        // A child reaching past its parent is cut off there, though the window has room.
        const QWidget *parent = widget->parentWidget();
        if (parent && parent != window && !insideScrollingViewport(widget, window)
            && !parent->rect().contains(widget->geometry()))
            found << where
                    + QStringLiteral(": cut off by its parent (%1,%2 %3 x %4 in %5 x %6)")
                          .arg(widget->x())
                          .arg(widget->y())
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(parent->width())
                          .arg(parent->height());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(button, where, found);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            checkLabel(label, where, found);
    }
    return found;
}

} // namespace WindowAudit
