/*
 * Checks the emoticon popup as a child of a plain window, and its cell delegate on its own. The
 * constructor fills the table, so the tests read the cells directly, click one or send a leave
 * event, and watch the selected signal and the hidden state. The delegate is painted into an image
 * and compared pixel by pixel with a reference drawn from the same icon. The client's looks must
 * be in place before the first window is built, which initTestCase() sees to.
 */
#include "emoticonitem.h"
#include "emoticonmenu.h"
#include "testenv.h"
#include "windowaudit.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

class TestEmoticonMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowAudit::applyClientLooks(); }

    // Shown over a window as the editor shows it: every symbol drawn, nothing outside.
    void menuIsDrawnWhole()
    {
        QWidget window;
        window.resize(400, 300);
        auto *menu = new EmoticonMenu(&window);
        menu->move(60, 100);
        window.show();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VUN_AUDIT_WINDOW(&window);
    }

    void symbolsInOrder()
    {
        QWidget window;
        // Declared after its parent, the menu is destroyed first and leaves the parent's child
        // list, so the window does not delete it a second time.
        EmoticonMenu menu(&window);
        QCOMPARE(menu.size(), QSize(272, 82));
        QCOMPARE(menu.table()->rowCount(), 1);
        QCOMPARE(menu.table()->columnCount(), 6);
        const QStringList names = { "right", "cross", "heart", "praise", "smile", "cry" };
        for (int c = 0; c < names.size(); ++c) {
            const QString path = menu.table()->item(0, c)->data(Qt::UserRole).toString();
            QCOMPARE(path, ":/homework/images/homework/emotion/" + names[c] + ".svg");
            // A matching path alone would not show that the symbol exists: the pixmap is null when
            // the resource is absent or cannot be drawn as an icon.
            QVERIFY2(!QIcon(path).pixmap(40, 40).isNull(), qPrintable(path));
        }
    }

    void clickEmitsThePathOnceAndHides()
    {
        QWidget window;
        window.resize(400, 300);
        auto *menu = new EmoticonMenu(&window);
        window.show();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy selected(menu, &EmoticonMenu::selected);
        QTableWidget *table = menu->table();
        const QRect cell = table->visualItemRect(table->item(0, 2));
        // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and
        // not to the table. Column 2 is "heart" in the order symbolsInOrder() checks.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(),
                 QStringLiteral(":/homework/images/homework/emotion/heart.svg"));
        QVERIFY(menu->isHidden());
        QVERIFY(table->selectedItems().isEmpty());
    }

    void leavingHidesWithoutASignal()
    {
        QWidget window;
        auto *menu = new EmoticonMenu(&window);
        window.show();
        menu->show();
        QSignalSpy selected(menu, &EmoticonMenu::selected);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(menu, &leave);
        QVERIFY(menu->isHidden());
        QCOMPARE(selected.count(), 0);
    }

    void delegatePaintsLargerWhenHovered_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("offset");
        // A 40 x 40 cell: inset by 6 leaves 28 x 28, the 24 x 24 symbol sits in its middle.
        // clang-format off
        //                         hovered    side    offset
        QTest::newRow("hovered") << true    << 40   << 0;
        // The offset is the inset plus half of what the symbol leaves free: 6 + (28 - 24) / 2 = 8.
        QTest::newRow("plain")   << false   << 24   << 8;
        // clang-format on
    }
    void delegatePaintsLargerWhenHovered()
    {
        QFETCH(bool, hovered);
        QFETCH(int, side);
        QFETCH(int, offset);
        QWidget window;
        EmoticonMenu menu(&window);
        const QModelIndex index = menu.table()->model()->index(0, 0);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();

        QImage drawn(40, 40, QImage::Format_ARGB32);
        // The delegate has to paint the white ground itself: a pixel it left alone would stay
        // black and fail the comparison below.
        drawn.fill(Qt::black);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 40);
        option.state
            = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_None);
        EmoticonItem delegate(nullptr);
        QPainter painter(&drawn);
        delegate.paint(&painter, option, index);
        painter.end();

        QImage expected(40, 40, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter reference(&expected);
        reference.drawPixmap(QRect(offset, offset, side, side), icon.pixmap(side, side));
        reference.end();
        QCOMPARE(drawn, expected);
        // The plain cell leaves a white frame; the hovered symbol reaches into it.
        QCOMPARE(QColor(drawn.pixel(3, 20)) == QColor(Qt::white), !hovered);
    }
};

VUN_TEST_MAIN(TestEmoticonMenu)
#include "tst_emoticonmenu.moc"
