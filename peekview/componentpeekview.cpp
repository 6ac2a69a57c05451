#include "componentpeekview.h"

#include "boardpainter/peekviewrecv.h"
#include "buttonpeekview.h"
#include "commandhub.h"
#include "corekit/classroominterface.h"
#include "corekit/ipptmgr.h"
#include "extensionsystem.h"

#include <QReadLocker>
#include <QWidget>

namespace {

// The log names the source of the component's own lines as the classroom's builds always
// did, this file's layout aside: the file "componentPeekview" and the line of each.
constexpr char kLogSource[] = "componentPeekview";

// Takes the first pooled object that casts to IPptMgr. The read lock is held until return, so the
// list cannot be changed by a writer during the scan; no lock or no match gives null.
IPptMgr *findSharingManager()
{
    QReadWriteLock *lock = ExtensionSystem::PluginManager::listLock();
    if (!lock)
        return nullptr;
    QReadLocker locker(lock);
    const QList<QObject *> all = ExtensionSystem::PluginManager::allObjects();
    for (QObject *object : all) {
        if (auto *manager = qobject_cast<IPptMgr *>(object))
            return manager;
    }
    return nullptr;
}

bool isMasterClassroom()
{
    // No open classroom model: nothing says this classroom leads others, so it gets the
    // button like any other.
    Model *model = Model::getInstance();
    if (!model) {
        qWarning("classroom model is null, not a master classroom");
        return false;
    }
    CommandZevozOvfo *state = model->getCommandZevozOvfo();
    return state && state->isMasterClassroom();
}

} // namespace

ComponentPeekview::ComponentPeekview(ClassroomInterface *classroom)
    : ComponentInterface(classroom)
    , m_sharingMgr(findSharingManager())
{
    QMessageLogger(kLogSource, 17, Q_FUNC_INFO).info("create vnc component");
    if (!isMasterClassroom()) {
        QMessageLogger(kLogSource, 20, Q_FUNC_INFO).info("create vnc button");
        ClassroomToolbar *toolbar = classroom ? classroom->getToolbar() : nullptr;
        if (toolbar)
            m_button = new ButtonPeekview(toolbar, this);
        else
            qWarning("classroom toolbar is null, no vnc button");
        QMessageLogger(kLogSource, 22, Q_FUNC_INFO).info("create vnc  recv");
        // Without a window to lie over, a view would be an orphan window nobody deletes.
        if (QWidget *window = classroom ? classroom->classroomWidget() : nullptr)
            m_view = new PeekviewRecv(window);
        else
            qWarning("classroom window is null, no vnc view");
        QMessageLogger(kLogSource, 24, Q_FUNC_INFO).info("create vnc rev complete");
    }
    QMessageLogger(kLogSource, 26, Q_FUNC_INFO).info("create vnc component complete");
}

ComponentPeekview::~ComponentPeekview()
{
    delete m_button;
    // The pointer is tested again before each step, because it turns null if the step before led
    // to the manager's deletion.
    if (m_sharingMgr)
        m_sharingMgr->teardownBegin(false);
    if (m_sharingMgr)
        m_sharingMgr->teardownEnd();
    if (m_sharingMgr) {
        QObject::disconnect(m_sharingMgr, nullptr, this, nullptr);
        m_sharingMgr->setParent(nullptr);
    }
    // The view stays: it belongs to the classroom window.
}

void ComponentPeekview::fitToClassroom()
{
    if (!m_view)
        return;
    ClassroomInterface *classroom = classroomInterface();
    QWidget *window = classroom ? classroom->classroomWidget() : nullptr;
    if (!window)
        return;
    m_view->resize(window->size());
    // Siblings created later lie above the view until it is raised.
    m_view->raise();
}

void ComponentPeekview::connectVnc(const QString &address, quint16 port, const QString &password)
{
    if (m_sharingMgr)
        m_sharingMgr->showRemoteScreen(address, port, password);
}

bool ComponentPeekview::isVncConnected()
{
    if (!m_sharingMgr) {
        QMessageLogger(kLogSource, 87, Q_FUNC_INFO).warning("SharingWidgetMgr is null");
        return false;
    }
    return m_sharingMgr->findShare(QStringLiteral("VNC")) != nullptr;
}

// The header declares this extern "C", and the definition takes that linkage from it, so the
// exported name is unmangled.
ComponentInterface *createComponent(ClassroomInterface *classroom)
{
    return new ComponentPeekview(classroom);
}
