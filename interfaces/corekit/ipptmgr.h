#pragma once
// Pool interface of the classroom's sharing manager (screen, courseware and remote-screen
// shares). Looked up when needed, never owned.

#include <QObject>
#include <QString>

class IPptMgr;
#define IPptMgr_iid "com.vun.quorvel.IPptMgr"
Q_DECLARE_INTERFACE(IPptMgr, IPptMgr_iid)

class IPptMgr : public QObject
{
    Q_OBJECT
    Q_INTERFACES(IPptMgr)

public:
    using QObject::QObject;

    // Shows the remote screen of a VNC server; an empty address, port 0 and an empty
    // password stop the one shown.
    virtual void showRemoteScreen(const QString &address, quint16 port, const QString &password)
        = 0;
    // The share of that name ("VNC", ...) while it is shown, else null.
    virtual QObject *findShare(const QString &name) = 0;
    // A component that used the manager goes: begin and end of its tear-down.
    virtual void teardownBegin(bool closeShares) = 0;
    virtual void teardownEnd() = 0;
};
