// The cloud-disk page's real intervals, once each: the load watch of 10 s (a page that does
// not load is reloaded once, then given up) and the reload button's rest of 2 s. The rules
// themselves are checked with short intervals in tst_clouddisktimers.
#include "clouddisktimers.h"
#include "testenv.h"

class TestCloudDiskSlow : public QObject
{
    Q_OBJECT

    HttpTestServer server;

private slots:
    void initTestCase() { QVERIFY(CloudDiskTimers::startService(server)); }

    void stalledPageReloadedOnce()
    {
        CloudDiskTimers::checkStalledPageReloadedOnce(server, ImCloudDiskWidget::kLoadTimeoutMs);
    }

    void reloadButtonRests()
    {
        CloudDiskTimers::checkReloadButtonRests(server, ImCloudDiskTabWidget::kReloadRestMs);
    }
};

VUN_TEST_MAIN(TestCloudDiskSlow)

#include "tst_clouddisk_slow.moc"
