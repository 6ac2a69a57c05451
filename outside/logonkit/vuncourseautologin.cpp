/*
 * Keeps the latest link handed to the program and reads single query items from it, such as the
 * class ids. The first link comes from the application object at construction; later ones arrive
 * as messages from it or through setUrlString. A handed-over link also brings the main window
 * forward. One mutex guards the singleton pointer, another the link and its guest flag.
 */
#include "corekit/iimmgr.h"
#include "extensionsystem.h"
#include "journal.h"
#include "logonkit.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace {

QMutex g_instanceMutex;
VunCourseAutoLogin *g_instance = nullptr;

const QString kPrefix = QStringLiteral("pelrow://");

// Accepts positive numbers that fit 64 bits: "42" passes, while "", "0" and "12a" fail.
bool isNumber(const QString &text)
{
    bool ok = false;
    return !text.isEmpty() && text.toULongLong(&ok) > 0 && ok;
}

} // namespace

VunCourseAutoLogin::VunCourseAutoLogin()
{
    if (auto *app = qobject_cast<QtSingleApplication *>(QCoreApplication::instance())) {
        m_url = app->getInputMsg();
        m_handOver = QObject::connect(app, &QtSingleApplication::messageReceived, app,
                                      [this](const QString &url) { takeHandedOverUrl(url); });
    }
}

VunCourseAutoLogin::~VunCourseAutoLogin()
{
    // The lambda holds this but is tied to the application's life, so without the disconnect a
    // later message would call into a deleted object.
    QObject::disconnect(m_handOver);
}

void VunCourseAutoLogin::takeHandedOverUrl(const QString &url)
{
    Journal::record("VunCourseAutoLogin.handOver", { url });
    // Messages without our prefix leave the stored link as it was.
    if (!url.startsWith(kPrefix))
        return;
    setUrlString(url);
    // The user clicked a link of ours: the client comes forward, also from the tray.
    auto *manager = ExtensionSystem::PluginManager::getObject<IImMgr>();
    QWidget *window = manager ? manager->getMainWindow() : nullptr;
    if (!window)
        return;
    // Out of the task bar as it was before (a maximised window stays maximised).
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

VunCourseAutoLogin *VunCourseAutoLogin::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance)
        g_instance = new VunCourseAutoLogin;
    return g_instance;
}

void VunCourseAutoLogin::release()
{
    QMutexLocker locker(&g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

void VunCourseAutoLogin::setUrlString(const QString &url)
{
    Journal::record("VunCourseAutoLogin.setUrlString", { url });
    QMutexLocker locker(&m_mutex);
    m_url = url;
    // A new link makes its classSn readable again after an earlier clearGuestClassSN.
    m_guestSnCleared = false;
}

QString VunCourseAutoLogin::getUrlString() const
{
    QMutexLocker locker(&m_mutex);
    return m_url;
}

bool VunCourseAutoLogin::isUrlValid() const
{
    QMutexLocker locker(&m_mutex);
    // The prefix alone is not enough: at least one character must follow it.
    return m_url.startsWith(kPrefix) && m_url.size() > kPrefix.size();
}

QString VunCourseAutoLogin::item(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    if (!m_url.startsWith(kPrefix))
        return QString();
    return QUrlQuery(QUrl(m_url)).queryItemValue(key, QUrl::FullyDecoded);
}

bool VunCourseAutoLogin::isClassIdValid() const
{
    return isNumber(item("classId"));
}

bool VunCourseAutoLogin::isOpenClassIdValid() const
{
    return isNumber(item("openClassId"));
}

QString VunCourseAutoLogin::getGuestClassSN() const
{
    {
        // The inner scope unlocks before item() takes the same mutex; holding it across the call
        // could deadlock.
        QMutexLocker locker(&m_mutex);
        if (m_guestSnCleared)
            return QString();
    }
    return item("classSn");
}

void VunCourseAutoLogin::clearGuestClassSN()
{
    Journal::record("VunCourseAutoLogin.clearGuestClassSN");
    QMutexLocker locker(&m_mutex);
    m_guestSnCleared = true;
}
