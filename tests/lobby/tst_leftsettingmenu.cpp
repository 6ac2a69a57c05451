/*
 * Checks the size of a LeftSettingMenu, the entry that a click or the pointer reaches, and when
 * the menu closes. Because exec() blocks, runMenu() queues a test's actions first, and they run
 * inside the menu's event loop. They must collect what they need there, since the menu and its
 * pop-up container are gone once runMenu() has returned. Vertical positions are given in the
 * menu's coordinates and mapped to the container, whose native window receives the mouse events.
 */
#include "leftsettingmenu.h"
#include "testenv.h"

#include <QAction>
#include <QtTest>

namespace {

// What the menu's entries reach: each chosen entry's text, in order.
class Receiver : public QObject
{
    Q_OBJECT

public:
    QStringList chosen;

public slots:
    // sender() is set only while a signal is being delivered to this object, so this works as a
    // connected slot and not as a plain call.
    void choose() { chosen << qobject_cast<QAction *>(sender())->text(); }
};

// Tests address entries by their index here, and the separator does not count: index 2 is "Help
// Center", the first entry after it.
const QStringList kEntries { "System Settings", "Check Update", "Help Center", "Exit" };

QIcon entryIcon()
{
    QPixmap pixmap(16, 16);
    // Blue differs from both row colours and from the dot colour that hover() samples.
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

// The settings menu's shape: two entries, a separator, two entries.
LeftSettingMenu *makeMenu(Receiver *receiver, int disabled = -1, int redDot = -1)
{
    // On the heap because the menu goes together with its pop-up container. runMenu() verifies
    // that it is gone, so callers must not delete it.
    auto *menu = new LeftSettingMenu(0);
    for (int i = 0; i < kEntries.size(); ++i) {
        if (i == 2)
            menu->addSeparator();
        QAction *action
            = menu->addAction(kEntries[i], entryIcon(), receiver, SLOT(choose()), i == redDot);
        // The default of -1 matches no index, so no entry is disabled; the same holds for the red
        // dot.
        action->setEnabled(i != disabled);
    }
    return menu;
}

} // namespace

class TestLeftSettingMenu : public QObject
{
    Q_OBJECT

    // Shows the menu, runs `inside` in its event loop and closes the menu with a click
    // outside when it is still open; whether it was. The menu and its pop-up window are
    // gone afterwards.
    bool runMenu(LeftSettingMenu *menu, const std::function<void(QWidget *)> &inside)
    {
        QPointer<LeftSettingMenu> guard(menu);
        QPointer<QWidget> container;
        bool stillOpen = false;
        bool shown = false;
        // Queued before exec() so that it fires in the first turn of the menu's own loop. The
        // captured locals stay valid because exec() has not returned by then.
        QTimer::singleShot(0, [&] {
            container = menu->parentWidget();
            shown = container && container->isVisible() && menu->isVisible();
            inside(container);
            // The test's action may already have closed and destroyed the menu, hence the guard.
            // If it is still open, a click above and to the left of the container ends it;
            // otherwise exec() would go on waiting.
            if (guard && guard->isVisible()) {
                stillOpen = true;
                QTest::mouseClick(container->windowHandle(), Qt::LeftButton, {}, QPoint(-5, -5));
            }
        });
        menu->exec(QPoint(100, 100));
        // The test macros leave the enclosing function with a plain return, which does not compile
        // in a function returning bool, so they run in a lambda of their own. The container is
        // deleted through the event loop, hence the waiting check, and the menu must have gone
        // with it.
        [&] {
            QVERIFY(shown);
            QTRY_VERIFY(!container);
            QVERIFY(!guard);
        }();
        return stillOpen;
    }

private slots:
    void sizeHint_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<int>("height");
        // Entries are 32 pixels high with 4 above and 16 below them, and the separator takes 1: 4
        // + 4 * 32 + 1 + 16 = 149. Three entries without a separator give 4 + 96 + 16 = 116.
        QTest::newRow("settings menu") << 4 << true << 149;
        QTest::newRow("tray menu") << 3 << false << 116;
    }

    void sizeHint()
    {
        QFETCH(int, entries);
        QFETCH(bool, separator);
        QFETCH(int, height);
        LeftSettingMenu menu(separator ? 0 : 1);
        int widest = 0;
        for (int i = 0; i < entries; ++i) {
            if (separator && i == 2)
                menu.addSeparator();
            menu.addAction(kEntries[i], QIcon(), nullptr, nullptr, false);
            widest = qMax(widest, menu.fontMetrics().horizontalAdvance(kEntries[i]));
        }
        // The widest text decides the width, with 64 pixels added: a widest text of 90 pixels
        // would give 154. The text is measured in the menu's own font, since another font would
        // give other advances.
        QCOMPARE(menu.sizeHint(), QSize(20 + 20 + widest + 24, height));
        // The menu is not shown here, so its size has to follow the added entries without exec().
        QCOMPARE(menu.size(), menu.sizeHint());
        QCOMPARE(menu.font().pixelSize(), 12);
    }

    void click_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<QString>("chosen");
        // The entries are painted from 4 pixels down: 4-35, 36-67, the separator at 68,
        // 69-100 and 101-132; the pointer lies below.
        // clang-format off
        QTest::newRow("first, top edge")      << 4   << -1 << "System Settings";
        QTest::newRow("first, bottom edge")   << 35  << -1 << "System Settings";
        QTest::newRow("second, middle")       << 52  << -1 << "Check Update";
        QTest::newRow("second, bottom edge")  << 67  << -1 << "Check Update";
        QTest::newRow("third, top edge")      << 69  << -1 << "Help Center";
        QTest::newRow("third, bottom edge")   << 100 << -1 << "Help Center";
        QTest::newRow("last, top edge")       << 101 << -1 << "Exit";
        QTest::newRow("last, bottom edge")    << 132 << -1 << "Exit";
        QTest::newRow("above the entries")    << 2   << -1 << "";
        QTest::newRow("separator")            << 68  << -1 << "";
        QTest::newRow("pointer")              << 140 << -1 << "";
        // Pixel 85 lies within 69-100, the third entry, which has index 2.
        QTest::newRow("disabled entry")       << 85  << 2  << "";
        // clang-format on
    }

    // A click triggers the entry painted under the pointer, once, and the menu goes; a
    // click beside the entries or on a disabled one leaves it open.
    void click()
    {
        QFETCH(int, y);
        QFETCH(int, disabled);
        QFETCH(QString, chosen);
        Receiver receiver;
        LeftSettingMenu *menu = makeMenu(&receiver, disabled);
        const bool stillOpen = runMenu(menu, [&](QWidget *container) {
            const QPoint at = menu->mapTo(container, QPoint(menu->width() / 2, y));
            QTest::mouseMove(container->windowHandle(), at);
            QTest::mouseClick(container->windowHandle(), Qt::LeftButton, {}, at);
        });
        // Comparing the whole list also catches an entry that is triggered twice.
        QCOMPARE(receiver.chosen, chosen.isEmpty() ? QStringList() : QStringList { chosen });
        QCOMPARE(stillOpen, chosen.isEmpty());
    }

    void outsideClick()
    {
        Receiver receiver;
        LeftSettingMenu *menu = makeMenu(&receiver);
        const bool stillOpen = runMenu(menu, [](QWidget *container) {
            const QPoint outside(container->width() + 20, container->height() / 2);
            QTest::mouseClick(container->windowHandle(), Qt::LeftButton, {}, outside);
        });
        // runMenu() would close an open menu itself, so only its result tells that the click to
        // the right of the container was enough.
        QVERIFY(!stillOpen);
        QVERIFY(receiver.chosen.isEmpty());
    }

    void hover_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<QString>("checked");
        QTest::newRow("first entry") << 20 << -1 << "System Settings";
        QTest::newRow("bottom edge of the second") << 67 << -1 << "Check Update";
        QTest::newRow("separator") << 68 << -1 << "";
        QTest::newRow("disabled entry") << 85 << 2 << "";
    }

    // The hovered entry is highlighted, the others not; an entry with a red dot keeps it.
    void hover()
    {
        QFETCH(int, y);
        QFETCH(int, disabled);
        QFETCH(QString, checked);
        Receiver receiver;
        // The dot is on the first entry in every row, so it is checked both with and without the
        // highlight behind it.
        LeftSettingMenu *menu = makeMenu(&receiver, disabled, 0);
        QStringList checkedEntries;
        QImage image;
        runMenu(menu, [&](QWidget *container) {
            const QPoint at = menu->mapTo(container, QPoint(menu->width() / 2, y));
            QTest::mouseMove(container->windowHandle(), at);
            // Read before runMenu() returns, while the actions still exist; the texts and the
            // image are copies that outlive them.
            for (QAction *action : menu->findChildren<QAction *>()) {
                if (action->isChecked())
                    checkedEntries << action->text();
            }
            image = menu->grab().toImage();
        });
        QCOMPARE(checkedEntries, checked.isEmpty() ? QStringList() : QStringList { checked });
        const QRect firstRow(0, 4, image.width(), 32);
        // Samples x 6, y 19, near the left edge of the first row. Only the row that hovers the
        // first entry expects the highlight colour there. The positions assume one image pixel per
        // widget pixel.
        const QColor rowColour = image.pixelColor(firstRow.left() + 6, firstRow.center().y());
        QCOMPARE(rowColour, QColor(checked == kEntries[0] ? "#ECECEC" : "#FFFFFF"));
        QCOMPARE(image.pixelColor(firstRow.right() - 7, firstRow.top() + 17), QColor("#FF6741"));
    }
};

VUN_TEST_MAIN(TestLeftSettingMenu)
#include "tst_leftsettingmenu.moc"
