// The cloud-disk page's interval rules with short intervals: a page that does not load is
// reloaded once when its load watch runs out, then given up; the reload button rests after a
// click. tst_clouddisk_slow runs each once at the real intervals.
#include "clouddisktimers.h"
#include "testenv.h"

class TestCloudDiskTimers : public QObject
{
    Q_OBJECT

    HttpTestServer server;

private slots:
    void initTestCase() { QVERIFY(CloudDiskTimers::startService(server)); }

    void stalledPageReloadedOnce() { CloudDiskTimers::checkStalledPageReloadedOnce(server, 500); }

    void reloadButtonRests() { CloudDiskTimers::checkReloadButtonRests(server, 300); }
};

VUN_TEST_MAIN(TestCloudDiskTimers)

#include "tst_clouddisktimers.moc"
