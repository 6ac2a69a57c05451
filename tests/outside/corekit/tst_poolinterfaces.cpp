/*
 * Checks that asking the plug-in manager's pool for an interface type gives the object that
 * implements it, and null for an interface that nobody implements. Two small managers are added
 * beside a plain QObject, looked up by type, then asked for an interface by its id, and removed
 * again before they go out of scope.
 */
#include "corekit/iclassroommgr.h"
#include "corekit/icoursewaremgr.h"
#include "corekit/iimmgr.h"
#include "corekit/ipptmgr.h"
#include "extensionsystem.h"
#include "testenv.h"

#include <QtTest>

namespace {

// Implementations as other plug-ins write them: no Q_INTERFACES of their own.
class ImMgr : public IImMgr
{
    Q_OBJECT

public:
    bool isMainWindowActive() override { return false; }
    QWidget *getMainWindow() override { return nullptr; }
};

class PptMgr : public IPptMgr
{
    Q_OBJECT

public:
    void showRemoteScreen(const QString &, quint16, const QString &) override { }
    QObject *findShare(const QString &) override { return nullptr; }
    void teardownBegin(bool) override { }
    void teardownEnd() override { }
};

} // namespace

class TestPoolInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void poolFindsEachInterface()
    {
        ExtensionSystem::PluginManager manager;
        QObject unrelated;
        ImMgr imMgr;
        PptMgr pptMgr;
        ExtensionSystem::PluginManager::addObject(&unrelated);
        ExtensionSystem::PluginManager::addObject(&imMgr);
        ExtensionSystem::PluginManager::addObject(&pptMgr);

        QCOMPARE(ExtensionSystem::PluginManager::getObject<IImMgr>(), &imMgr);
        QCOMPARE(ExtensionSystem::PluginManager::getObject<IPptMgr>(), &pptMgr);
        // Nothing added above implements these two interfaces, so the lookup must give null and
        // not settle for some other pooled object.
        QCOMPARE(ExtensionSystem::PluginManager::getObject<IClassRoomMgr>(), nullptr);
        QCOMPARE(ExtensionSystem::PluginManager::getObject<ICoursewareMgr>(), nullptr);
        // Also through the interface ids, as code that only knows the id asks.
        QVERIFY(imMgr.qt_metacast(IImMgr_iid));
        QVERIFY(!pptMgr.qt_metacast(IImMgr_iid));

        // The objects live on the stack, so the pool has to let go of them before they are
        // destroyed.
        ExtensionSystem::PluginManager::removeObject(&pptMgr);
        ExtensionSystem::PluginManager::removeObject(&imMgr);
        ExtensionSystem::PluginManager::removeObject(&unrelated);
    }
};

VUN_TEST_MAIN(TestPoolInterfaces)
#include "tst_poolinterfaces.moc"
