#include "corekit/vunnetworkaccessmanager.h"
#include "testenv.h"
#include "thememessagebox.h"
#include "vunmessagebox.h"
#include "vunnetworkaccessmanager.h"
#include "widgetkit/vunmessagebox.h"

#include <QAbstractNetworkCache>
#include <QPushButton>
#include <QtTest>

namespace {

// widgetkit's box is abstract: the smallest look of its own.
class ClientBox : public ::VunMessageBox
{
public:
    using ::VunMessageBox::VunMessageBox;

protected:
    void customizeUi() override { }
};

} // namespace

// One program linking the updater's core with corekit and widgetkit: each class name exists
// twice, the client's at the top level and the updater's in the namespace Updater. Were they
// one name, the program's copy of a constructor or meta-object would silently stand in for
// the library's own.
class TestSharedNames : public QObject
{
    Q_OBJECT

private slots:
    void networkManagersStayApart();
    void messageBoxesStayApart();
};

void TestSharedNames::networkManagersStayApart()
{
    ::VunNetworkAccessManager client;
    Updater::VunNetworkAccessManager updater;
    QCOMPARE(client.metaObject()->className(), "VunNetworkAccessManager");
    QCOMPARE(updater.metaObject()->className(), "Updater::VunNetworkAccessManager");
    // corekit's manager caches on disk; the updater's fetches every file afresh.
    QVERIFY(client.cache());
    QCOMPARE(client.cache()->metaObject()->className(), "QNetworkDiskCache");
    QVERIFY(!updater.cache());
}

void TestSharedNames::messageBoxesStayApart()
{
    // Each kind answers through its own seam.
    int clientAsked = 0;
    int updaterAsked = 0;
    ::VunMessageBox::setAnswerer([&](::VunMessageBox *) {
        ++clientAsked;
        return int(::VunMessageBox::Ok);
    });
    Updater::VunMessageBox::setAnswerer([&](Updater::VunMessageBox *box) {
        ++updaterAsked;
        box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::No)->click();
    });

    ClientBox client(nullptr, "Title", "Text", ::VunMessageBox::Ok | ::VunMessageBox::Cancel);
    QCOMPARE(client.metaObject()->className(), "VunMessageBox");
    QCOMPARE(client.exec(), int(::VunMessageBox::Ok));
    const QDialogButtonBox::StandardButton chosen = Updater::ThemeMessageBox<0>::question(
        nullptr, "Warning", "Go on?", QDialogButtonBox::Yes | QDialogButtonBox::No,
        QDialogButtonBox::Yes);
    QCOMPARE(chosen, QDialogButtonBox::No);
    QCOMPARE(clientAsked, 1);
    QCOMPARE(updaterAsked, 1);
    ::VunMessageBox::setAnswerer({});
    Updater::VunMessageBox::setAnswerer({});
}

VUN_TEST_MAIN(TestSharedNames)
#include "tst_sharednames.moc"
