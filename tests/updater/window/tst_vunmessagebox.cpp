/*
 * Checks the message box in its two themes: default button, returned answer, key handling,
 * colours, layout without a style sheet, and dragging. Tests that inspect a box take one from
 * makeBox(), which does not wait for an answer. Tests of the answer go through ask(), whose box is
 * handled by an answerer set beforehand; cleanup() removes it after every row, because it refers
 * to local variables of the test.
 */
#include "testenv.h"
#include "thememessagebox.h"
#include "windowaudit.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Button = QDialogButtonBox::StandardButton;
using Buttons = QDialogButtonBox::StandardButtons;
// The test tables hold these types as columns, and addColumn() and QFETCH need them known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Buttons)

namespace {

// The theme is a template argument, fixed at compile time, so the row's number has to be turned
// into a type here; anything but 1 gives theme 0. The box has no parent and belongs to the
// returned pointer alone.
std::unique_ptr<Updater::VunMessageBox> makeBox(int theme, Buttons buttons, Button defaultButton)
{
    if (theme == 1)
        return std::make_unique<Updater::ThemeMessageBox<1>>(nullptr, "Warning", "Go on?", buttons,
                                                             defaultButton);
    return std::make_unique<Updater::ThemeMessageBox<0>>(nullptr, "Warning", "Go on?", buttons,
                                                         defaultButton);
}

// Gives the button that question() reports once the answerer has pressed one.
Button ask(int theme, Buttons buttons, Button defaultButton)
{
    if (theme == 1)
        return Updater::ThemeMessageBox<1>::question(nullptr, "Warning", "Go on?", buttons,
                                                     defaultButton);
    return Updater::ThemeMessageBox<0>::question(nullptr, "Warning", "Go on?", buttons,
                                                 defaultButton);
}

// A pixel of `widget` as the box paints it, `at` in the widget's own coordinates.
QColor pixelOf(Updater::VunMessageBox &box, QWidget *widget, QPoint at)
{
    // The grabbed picture is in device pixels: at a ratio of 2, the box point (8, 10) is read at
    // (16, 20).
    const QImage image = box.grab().toImage();
    return image.pixelColor(widget->mapTo(&box, at) * image.devicePixelRatio());
}

} // namespace

class TestVunMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Updater::VunMessageBox::setAnswerer(nullptr); }

    void defaultButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Button>("requested");
        QTest::addColumn<QString>("expected");

        QTest::newRow("yes/no, default yes")
            << Buttons(QDialogButtonBox::Yes | QDialogButtonBox::No) << QDialogButtonBox::Yes
            << "btnYes";
        // Qt gives Yes the role YesRole and Ok the role AcceptRole. With no default requested,
        // only the Ok row therefore expects a default button; the empty name here matches neither
        // button.
        QTest::newRow("yes/no, no default: no accept role")
            << Buttons(QDialogButtonBox::Yes | QDialogButtonBox::No) << QDialogButtonBox::NoButton
            << "";
        QTest::newRow("ok/cancel, no default: ok accepts")
            << Buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
            << QDialogButtonBox::NoButton << "btnOk";
    }

    void defaultButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Button, requested);
        QFETCH(QString, expected);

        const auto box = makeBox(0, buttons, requested);
        // Searching inside the button box keeps the title bar's close button out of the list.
        const QList<QPushButton *> pushButtons
            = box->findChild<QDialogButtonBox *>("vun_msgbox_buttonBox")
                  ->findChildren<QPushButton *>();
        // Without this check an empty list would pass the loop below.
        QCOMPARE(pushButtons.size(), 2);
        for (QPushButton *button : pushButtons)
            QCOMPARE(button->isDefault(), button->objectName() == expected);
    }

    void answer_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<Button>("expected");

        QTest::newRow("yes") << "btnYes" << QDialogButtonBox::Yes;
        QTest::newRow("no") << "btnNo" << QDialogButtonBox::No;
        // Closing from the title bar counts as Cancel even though the box offers only Yes and No.
        QTest::newRow("title-bar close, no cancel button")
            << "vun_msgbox_btnClose" << QDialogButtonBox::Cancel;
    }

    void answer()
    {
        QFETCH(QString, pressed);
        QFETCH(Button, expected);

        Updater::VunMessageBox::setAnswerer(
            [&](Updater::VunMessageBox *box) { box->findChild<QPushButton *>(pressed)->click(); });
        QCOMPARE(ask(0, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes),
                 expected);
    }

    void keysOnTheBoxDoNothing_data()
    {
        QTest::addColumn<int>("key");

        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    void keysOnTheBoxDoNothing()
    {
        QFETCH(int, key);

        // Starts as false, so the test also fails if the answerer never runs.
        bool stayedOpen = false;
        Updater::VunMessageBox::setAnswerer([&](Updater::VunMessageBox *box) {
            QTest::keyClick(box, Qt::Key(key));
            stayedOpen = box->isVisible() && box->clickedButton() == nullptr;
            // Yes is the default button, so ending with No shows that the key did not accept the
            // box: a key that did would return Yes.
            box->findChild<QPushButton *>("btnNo")->click();
        });
        QCOMPARE(ask(1, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes),
                 QDialogButtonBox::No);
        QVERIFY(stayedOpen);
    }

    void themeStyleSheet_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("titleBar");
        QTest::addColumn<QColor>("defaultButton");
        QTest::addColumn<QColor>("otherButton");

        QTest::newRow("0: default look")
            << 0 << QColor("#434555") << QColor("#30ba78") << QColor("#a6acbb");
        QTest::newRow("1: pelrow look")
            << 1 << QColor("#FAFAFA") << QColor("#4C6DF2") << QColor("white");
    }

    void themeStyleSheet()
    {
        QFETCH(int, theme);
        QFETCH(QColor, titleBar);
        QFETCH(QColor, defaultButton);
        QFETCH(QColor, otherButton);

        const auto box
            = makeBox(theme, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        // Showing the box applies style and layout, which the positions and colours read below
        // depend on.
        box->show();
        QVERIFY(!box->styleSheet().isEmpty());

        auto *bar = box->findChild<QWidget *>("vun_msgbox_titleBar");
        auto *yes = box->findChild<QPushButton *>("btnYes");
        auto *no = box->findChild<QPushButton *>("btnNo");
        // The samples sit near the left edge at half height, to hit the plain background rather
        // than a caption or a corner.
        QCOMPARE(pixelOf(*box, bar, QPoint(8, bar->height() / 2)), titleBar);
        QCOMPARE(pixelOf(*box, yes, QPoint(5, yes->height() / 2)), defaultButton);
        QCOMPARE(pixelOf(*box, no, QPoint(5, no->height() / 2)), otherButton);

        auto *message = box->findChild<QLabel *>("vun_msgbox_messageLabel");
        QVERIFY(message->wordWrap());
        // The width is fixed, so a long message wraps and makes the box taller, not wider.
        QCOMPARE(message->width(), 300);
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        VUN_AUDIT_WINDOW(box.get());
    }

    void missingStyleSheetStillAsks()
    {
        // Unregisters the compiled-in qss resource, so the box built afterwards finds no style
        // sheet.
        Q_CLEANUP_RESOURCE(qss);
        bool laidOut = false;
        Updater::VunMessageBox::setAnswerer([&](Updater::VunMessageBox *box) {
            auto *yes = box->findChild<QPushButton *>("btnYes");
            // The button's rectangle in box coordinates, to test that it lies wholly inside the
            // box and can be reached by a user.
            const QRect inBox(yes->mapTo(box, QPoint()), yes->size());
            laidOut
                = box->styleSheet().isEmpty() && yes->isVisible() && box->rect().contains(inBox);
            yes->click();
        });
        const Button answer
            = ask(0, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes);
        // Restored before the checks: a failing one returns at once and would leave the later
        // tests without style sheets.
        Q_INIT_RESOURCE(qss);
        QCOMPARE(answer, QDialogButtonBox::Yes);
        QVERIFY(laidOut);
    }

    void dragByTitleBar_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("moves");

        QTest::newRow("title") << "vun_msgbox_titleLabel" << true;
        // A press on the close button belongs to the button and must not start a drag.
        QTest::newRow("close button") << "vun_msgbox_btnClose" << false;
    }

    void dragByTitleBar()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, moves);

        const auto box = makeBox(0, QDialogButtonBox::Ok, QDialogButtonBox::Ok);
        box->move(100, 100);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // Through the window, as the window system delivers a drag: press, move, release.
        QWindow *window = box->windowHandle();
        auto *target = box->findChild<QWidget *>(pressed);
        const QPoint start = target->mapTo(box.get(), target->rect().center());
        // From (100, 100), a drag by (-40, 30) should leave the box at (60, 130).
        const QPoint end = start + QPoint(-40, 30);

        // Taken as a screen position before the box moves. Once the box has followed the mouse,
        // the same screen point has other window coordinates: after a move by (-40, 30) it maps
        // back to start.
        const QPoint cursor = window->mapToGlobal(end);

        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, end);
        // Converted again because the box may have moved; releasing at end would mean a cursor
        // another 40 pixels left and 30 down.
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(cursor));
        QCOMPARE(box->pos(), moves ? QPoint(60, 130) : QPoint(100, 100));
    }
};

VUN_TEST_MAIN(TestVunMessageBox)
#include "tst_vunmessagebox.moc"
