#include "downloadthread.h"
#include "silentranges.h"
#include "testenv.h"

// The stall check at its real interval of 30 s: a silent download is reported after a
// minute. The rule itself, and the description request's check, are tested with short
// intervals beside it.
class TestDownloadStallSlow : public QObject
{
    Q_OBJECT

private slots:
    void reportsSilentRangesAtSecondCheck() { checkSilentRanges(DownloadThread::kStallIntervalMs); }
};

VUN_TEST_GUILESS_MAIN(TestDownloadStallSlow)
#include "tst_downloadstall_slow.moc"
