// The check window's time-out in real time: overlapping checks share the deadline of the
// first one (20 s), each still asking the engine.
#include "enginecore.h"
#include "journal.h"
#include "pages/checkupdatewidget.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using VunEngine::CoreEngineControl;

class TestCheckUpdateTimeout : public QObject
{
    Q_OBJECT

private slots:
    void twoShowingsOneTimeout()
    {
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        CoreEngineControl::holdUpgradeAnswer(true);
        CheckUpdateWidget window;
        auto *tip = window.findChild<QLabel *>("tipLabel");
        Journal::clear();
        QElapsedTimer clock;
        clock.start();
        window.show();
        QTest::qWait(5000);
        window.hide();
        window.show();
        QCOMPARE(Journal::calls("CoreEngine.requestUpgradeInfo").size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(tip->text(), QString("Check for update timeout"), 25000);
        const qint64 elapsed = clock.elapsed();
        // A coarse timer may fire up to 5 % early; one restarted by the second showing would
        // fire 5 s later than the first one's deadline.
        QVERIFY2(elapsed >= CheckUpdateWidget::kTimeoutMs * 95 / 100
                     && elapsed < CheckUpdateWidget::kTimeoutMs + 2000,
                 qPrintable(QString::number(elapsed)));
        QVERIFY(window.findChild<QPushButton *>("recheckBtn_meeting")->isVisibleTo(&window));
        QVERIFY(!window.findChild<QPushButton *>("updateBtn_meeting")->isVisibleTo(&window));
        CoreEngineControl::holdUpgradeAnswer(false);
    }
};

VUN_TEST_MAIN(TestCheckUpdateTimeout)
#include "tst_checkupdatetimeout.moc"
