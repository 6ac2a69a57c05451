// The check window's time-out in real time, once: overlapping checks share the deadline of
// the first one (20 s), each still asking the engine. The rule itself runs with a short
// time-out in tst_checkupdatewidget.
#include "checkupdatetimeout.h"
#include "testenv.h"

class TestCheckUpdateTimeout : public QObject
{
    Q_OBJECT

private slots:
    void twoShowingsOneTimeout() { checkTwoShowingsOneTimeout(CheckUpdateWidget::kTimeoutMs); }
};

VUN_TEST_MAIN(TestCheckUpdateTimeout)
#include "tst_checkupdatetimeout.moc"
