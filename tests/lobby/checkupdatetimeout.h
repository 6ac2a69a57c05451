#pragma once
// The check window's time-out at the length a test gives: a second showing while a check
// runs asks the engine again but keeps the first check's deadline. Call from a test
// function; a failure fails that test.

#include "enginecore.h"
#include "journal.h"
#include "pages/checkupdatewidget.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

inline void checkTwoShowingsOneTimeout(int timeoutMs)
{
    using VunEngine::CoreEngineControl;
    CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
    CoreEngineControl::holdUpgradeAnswer(true);
    CheckUpdateWidget window;
    window.setTimeout(timeoutMs);
    auto *tip = window.findChild<QLabel *>("tipLabel");
    Journal::clear();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    window.show();
    QTest::qWait(timeoutMs / 2);
    window.hide();
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    window.show();
    QCOMPARE(Journal::calls("CoreEngine.requestUpgradeInfo").size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(tip->text(), QString("Check for update timeout"), timeoutMs + 20000);
    // A coarse timer may fire up to 5 % early: not before the first showing's deadline, and
    // before a timer restarted by the second showing could have fired, half a time-out later.
    QVERIFY2(sinceFirst.elapsed() >= timeoutMs * 95 / 100,
             qPrintable(QString::number(sinceFirst.elapsed())));
    QVERIFY2(sinceSecond.elapsed() < timeoutMs * 95 / 100,
             qPrintable(QString::number(sinceSecond.elapsed())));
    QVERIFY(window.findChild<QPushButton *>("recheckBtn_meeting")->isVisibleTo(&window));
    QVERIFY(!window.findChild<QPushButton *>("updateBtn_meeting")->isVisibleTo(&window));
    CoreEngineControl::holdUpgradeAnswer(false);
}
