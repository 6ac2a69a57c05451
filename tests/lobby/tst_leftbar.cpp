/*
 * Drives a LeftBar with synthetic clicks, mouse events and hub signals, and checks which module
 * button is checked, which signal leaves the bar, how far a drag asks the window to move and where
 * the badges sit. Each test builds its own bar on the stack. What outlives a bar is the
 * process-wide ImSignalObject hub and the simulated task bar, which is why the latter is reset
 * after each test. The data-driven tests run once per row of the function with the same name
 * ending in _data.
 */
#include "enginecore.h"
#include "leftbar.h"
#include "numberlabel.h"
#include "platform.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QtTest>

namespace {

// Object names, not captions. checkedButtons() reports its result in this order.
const QStringList kModuleButtons { "meetingButton", "cloudButton", "chatButton", "contactButton",
                                   "courseButton" };

// Returns every checked button instead of the first one, so comparing with a one-element list also
// fails when two buttons are checked at once.
QStringList checkedButtons(const LeftBar &bar)
{
    QStringList checked;
    for (const QString &name : kModuleButtons) {
        // findChild() gives null for a name that no child carries, so the list above has to match
        // the object names set in the bar.
        if (bar.findChild<QPushButton *>(name)->isChecked())
            checked << name;
    }
    return checked;
}

// Builds the event by hand so that the global position and the mask of held buttons can be chosen
// freely, independent of the real cursor. sendEvent() delivers synchronously and takes no
// ownership, so the event can live on the stack.
void send(QWidget *to, QEvent::Type type, const QPoint &pos, const QPoint &globalPos,
          Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, globalPos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TestLeftBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs after every data row. drag() leaves a task bar simulated at the bottom edge, which
    // would otherwise still be there for later rows and tests.
    void cleanup() { Platform::simulateTaskbar(Platform::TaskbarEdge::Unknown); }

    void activeModule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("checked");
        QTest::newRow("meeting") << "meeting" << 0 << "meetingButton";
        QTest::newRow("cloud") << "cloud" << 1 << "cloudButton";
        QTest::newRow("chat") << "chat" << 2 << "chatButton";
        QTest::newRow("contact") << "contact" << 3 << "contactButton";
        QTest::newRow("course") << "course" << 4 << "courseButton";
        // A name without a match gives index 0, the same as meeting, yet the checked button stays
        // contact: activeModule() selects contact first, and an unknown name leaves that selection
        // alone. Matching is case-sensitive, so "Chat" counts as unknown.
        QTest::newRow("other case") << "Chat" << 0 << "contactButton";
        QTest::newRow("unknown") << "homework" << 0 << "contactButton";
        QTest::newRow("empty") << "" << 0 << "contactButton";
    }

    // Whoever switches the module, the bar checks that module's button alone.
    void activeModule()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, checked);
        LeftBar bar;
        QCOMPARE(checkedButtons(bar), QStringList { "meetingButton" });
        // Moves away from the initial meeting button. Without this step the meeting row would pass
        // on a bar that ignores the signal, and the unknown rows could not tell a kept selection
        // from a fall back to meeting.
        emit ImSignalObject::instance()->activeSubmodule("contact");
        emit ImSignalObject::instance()->activeSubmodule(name);
        QCOMPARE(checkedButtons(bar), QStringList { checked });
        QCOMPARE(bar.getSubmoduleIndex(name), index);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        // Holds the text made by the SIGNAL() macro, including its leading code character, which
        // is the form the string-based QSignalSpy constructor expects.
        QTest::addColumn<QByteArray>("signal");
        // clang-format off
        //                                button                  signal
        QTest::newRow("avatar")        << "avatarButton"       << QByteArray(SIGNAL(avatarButtonClicked()));
        QTest::newRow("meeting")       << "meetingButton"      << QByteArray(SIGNAL(meetingButtonClicked()));
        QTest::newRow("cloud")         << "cloudButton"        << QByteArray(SIGNAL(cloudButtonClicked()));
        QTest::newRow("chat")          << "chatButton"         << QByteArray(SIGNAL(chatButtonClicked()));
        QTest::newRow("contact")       << "contactButton"      << QByteArray(SIGNAL(contactButtonClicked()));
        QTest::newRow("course")        << "courseButton"       << QByteArray(SIGNAL(courseButtonClicked()));
        QTest::newRow("notice centre") << "noticeCenterButton" << QByteArray(SIGNAL(noticeCenterButtonClicked()));
        QTest::newRow("device check")  << "deviceCheckButton"  << QByteArray(SIGNAL(deviceCheckButtonClicked()));
        QTest::newRow("settings")      << "settingButton"      << QByteArray(SIGNAL(settingButtonClicked()));
        // clang-format on
    }

    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        LeftBar bar;
        bar.show();
        QSignalSpy spy(&bar, signal.constData());
        QTest::mouseClick(bar.findChild<QPushButton *>(button), Qt::LeftButton);
        // Exactly one, so a button wired twice fails just like one that is not wired.
        QCOMPARE(spy.size(), 1);
    }

    void chatDoubleClick()
    {
        LeftBar bar;
        bar.show();
        QSignalSpy spy(&bar, &LeftBar::chatButtonDoubleClicked);
        QTest::mouseDClick(bar.findChild<QPushButton *>("chatButton"), Qt::LeftButton);
        // Counts the double-click signal alone; how often chatButtonClicked fires during the same
        // gesture is left open.
        QCOMPARE(spy.size(), 1);
    }

    void drag_data()
    {
        QTest::addColumn<int>("pressButton");
        QTest::addColumn<bool>("releasedBefore");
        // A mask stored as an int so that combinations fit: left | right is 1 | 2 = 3.
        QTest::addColumn<int>("heldWhileMoving");
        QTest::addColumn<bool>("overTaskbar");
        QTest::addColumn<bool>("moves");
        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        // clang-format off
        QTest::newRow("left button")            << left  << false << left          << false << true;
        QTest::newRow("right button")           << right << false << right         << false << false;
        QTest::newRow("both buttons")           << left  << false << (left | right)<< false << false;
        // The move still reports a held left button, so the bar has to act on the release it
        // received and cannot go by the move's mask alone.
        QTest::newRow("after the release")      << left  << true  << left          << false << false;
        QTest::newRow("over the task bar")      << left  << false << left          << true  << false;
        // clang-format on
    }

    // Dragging the bar with the left button moves the window by the cursor's offset from
    // the press, except while the cursor is over the task bar.
    void drag()
    {
        QFETCH(int, pressButton);
        QFETCH(bool, releasedBefore);
        QFETCH(int, heldWhileMoving);
        QFETCH(bool, overTaskbar);
        QFETCH(bool, moves);
        // Covers y 760 to 799, so the cursor at (315, 780) is over it and the one at (315, 320) is
        // not.
        const QRect taskbar(0, 760, 1280, 40);
        Platform::simulateTaskbar(Platform::TaskbarEdge::Bottom, taskbar);
        LeftBar bar;
        QSignalSpy moving(&bar, &LeftBar::moving);
        const auto button = Qt::MouseButton(pressButton);
        const QPoint press(10, 30);
        send(&bar, QEvent::MouseButtonPress, press, QPoint(300, 300), button, button);
        if (releasedBefore)
            send(&bar, QEvent::MouseButtonRelease, press, QPoint(300, 300), button, Qt::NoButton);
        const QPoint to(25, 50);
        const QPoint global = overTaskbar ? QPoint(315, 780) : QPoint(315, 320);
        send(&bar, QEvent::MouseMove, to, global, Qt::NoButton, Qt::MouseButtons(heldWhileMoving));
        QCOMPARE(moving.size(), moves ? 1 : 0);
        // The local offset is (25 - 10, 50 - 30) = (15, 20), and the global one is the same: 315 -
        // 300 and 320 - 300.
        if (moves)
            QCOMPARE(moving.first(), (QVariantList { 15, 20 }));
    }

    // The badges sit at the upper right of their buttons, also after the bar grows.
    void badgesFollowTheirButtons()
    {
        LeftBar bar;
        bar.resize(80, 900);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QList<NumberLabel *> badges = bar.findChildren<NumberLabel *>();
        QCOMPARE(badges.size(), 3);
        for (const char *name : { "chatButton", "noticeCenterButton", "settingButton" }) {
            auto *button = bar.findChild<QPushButton *>(name);
            // geometry() is relative to a badge's parent, so the button is mapped into the bar to
            // compare it with badges placed directly in the bar.
            const QRect r(button->mapTo(&bar, QPoint(0, 0)), button->size());
            int overlapping = 0;
            // Probes a single point, 8 pixels left of and 2 below the button's upper right corner.
            // A missing badge and two stacked ones both fail.
            for (NumberLabel *badge : badges)
                overlapping += badge->geometry().contains(r.topRight() + QPoint(-8, 2)) ? 1 : 0;
            QVERIFY2(overlapping == 1, name);
        }
    }
};

VUN_TEST_MAIN(TestLeftBar)
#include "tst_leftbar.moc"
