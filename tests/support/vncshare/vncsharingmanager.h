#pragma once
// A classroom sharing manager for tests: showRemoteScreen connects to that VNC server and
// shows its screen in the classroom window's remote-screen view (the PeekviewRecv child of
// the window); an empty address stops it. The share "VNC" exists from a successful
// authentication until the connection ends. Records every call made on it. GUI thread.

#include "corekit/ipptmgr.h"

#include <QPointer>
#include <QStringList>

class PeekviewRecv;
class QWidget;
class VncSession;

class VncSharingManager : public IPptMgr
{
    Q_OBJECT
    Q_INTERFACES(IPptMgr)

public:
    explicit VncSharingManager(QWidget *classroomWindow, QObject *parent = nullptr);
    ~VncSharingManager() override;

    void showRemoteScreen(const QString &address, quint16 port, const QString &password) override;
    QObject *findShare(const QString &name) override;
    void teardownBegin(bool closeShares) override;
    void teardownEnd() override;

    // The calls made on this manager, oldest first: "showRemoteScreen <address> <port>" (the
    // password is never written down), "teardownBegin <bool>", "teardownEnd".
    QStringList calls() const { return m_calls; }
    // Connections that ended, and how many of them had been established.
    int endedSessions() const { return m_ended; }
    int establishedSessions() const { return m_established; }
    PeekviewRecv *view();

private:
    void stopSession();

    QPointer<QWidget> m_window;
    QPointer<PeekviewRecv> m_view;
    VncSession *m_session = nullptr;
    QStringList m_calls;
    int m_ended = 0;
    int m_established = 0;
};
