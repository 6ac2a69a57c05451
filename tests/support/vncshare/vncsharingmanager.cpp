/*
 * Keeps at most one current VncSession and passes its frames to the classroom window's view. A
 * stopped session is deleted later from the event loop, so its signals can still arrive after a
 * switch; the handlers compare it with m_session before they touch the view.
 */
#include "vncsharingmanager.h"

#include "boardpainter/peekviewrecv.h"
#include "vncsession.h"

#include <QWidget>

VncSharingManager::VncSharingManager(QWidget *classroomWindow, QObject *parent)
    : IPptMgr(parent)
    , m_window(classroomWindow)
{
}

VncSharingManager::~VncSharingManager()
{
    delete m_session;
}

PeekviewRecv *VncSharingManager::view()
{
    // Looked up on first use and again after the view was destroyed, as the QPointer is null then.
    if (!m_view && m_window)
        m_view = m_window->findChild<PeekviewRecv *>();
    return m_view;
}

void VncSharingManager::showRemoteScreen(const QString &address, quint16 port,
                                         const QString &password)
{
    m_calls << QStringLiteral("showRemoteScreen %1 %2").arg(address).arg(port);
    stopSession();
    if (address.isEmpty())
        return;
    auto *session = new VncSession(address, port, password, this);
    m_session = session;
    connect(session, &VncSession::frameReady, this, [this, session](const QImage &frame) {
        // Frames of a replaced session may still be queued; they must not cover the new one's
        // picture.
        if (session != m_session)
            return;
        if (PeekviewRecv *recv = view()) {
            recv->setFrame(frame);
            recv->show();
            recv->raise();
        }
    });
    connect(session, &VncSession::ended, this, [this, session](bool established) {
        // Counted before the check below, so that replaced sessions are included.
        ++m_ended;
        if (established)
            ++m_established;
        if (session != m_session)
            return;
        if (PeekviewRecv *recv = view()) {
            recv->clear();
            recv->hide();
        }
    });
    session->start();
}

QObject *VncSharingManager::findShare(const QString &name)
{
    // m_session stays set while connecting and after the connection ended by itself, so the state
    // has to be checked too.
    if (name == QLatin1String("VNC") && m_session
        && m_session->state() == VncSession::State::Connected)
        return m_session;
    return nullptr;
}

void VncSharingManager::teardownBegin(bool closeShares)
{
    m_calls << QStringLiteral("teardownBegin %1").arg(closeShares ? "true" : "false");
    if (closeShares)
        stopSession();
}

void VncSharingManager::teardownEnd()
{
    m_calls << QStringLiteral("teardownEnd");
}

void VncSharingManager::stopSession()
{
    if (!m_session)
        return;
    // The session's end arrives queued; the view is cleared now.
    m_session->stop();
    m_session->deleteLater();
    // Reset before the queued signals are delivered, which makes the handlers in
    // showRemoteScreen() ignore this session.
    m_session = nullptr;
    if (PeekviewRecv *recv = view()) {
        recv->clear();
        recv->hide();
    }
}
