#pragma once
// The remote-screen viewer component of one classroom window. Outside a master classroom it
// puts the "VNC" button on the classroom toolbar and lays a remote-screen view over the
// classroom window; the button's connect form asks the classroom's sharing manager to show
// or stop a VNC server's screen. The sharing manager is looked up once in the plug-in
// manager's pool and never owned; the button is owned here; the view belongs to the
// classroom window. Created by createComponent and deleted by the classroom. GUI thread.

#include "corekit/componentinterface.h"

#include <QPointer>
#include <QString>

class ButtonPeekview;
class ClassroomInterface;
class IPptMgr;
class PeekviewRecv;

class ComponentPeekview : public ComponentInterface
{
public:
    explicit ComponentPeekview(ClassroomInterface *classroom);
    ~ComponentPeekview() override;

    void fitToClassroom() override;

    // Shows that server's remote screen through the sharing manager; an empty address, port
    // 0 and an empty password stop the one shown. Without a sharing manager nothing happens.
    void connectVnc(const QString &address, quint16 port, const QString &password);
    // Whether the sharing manager shows a remote screen now.
    bool isVncConnected();

private:
    // The sharing manager gone (its plug-in shut down first), the button or the view
    // deleted with the classroom's widgets: each counts as none.
    QPointer<IPptMgr> m_sharingMgr;
    QPointer<ButtonPeekview> m_button;
    QPointer<PeekviewRecv> m_view;
};

// The library's one export: a new component for that classroom window; the caller owns it.
extern "C" Q_DECL_EXPORT ComponentInterface *createComponent(ClassroomInterface *classroom);
