#pragma once
// The "VNC" button of the classroom toolbar. A click stops the remote screen shown, or else
// opens the connect form in a dialog; Connect shows the remote screen of the server given
// there. The address, port and password last accepted are kept in memory only, for the
// life of the component, and fill the next form. Owned by its ComponentPeekview; it takes
// its place on the toolbar when made and leaves it when deleted. GUI thread.

#include "corekit/buttonfortoolbar.h"

#include <QPointer>
#include <QString>

class ComponentPeekview;
class VunDialog;

class ButtonPeekview : public ButtonForToolbar
{
    Q_OBJECT

public:
    ButtonPeekview(ClassroomToolbar *toolbar, ComponentPeekview *component);
    ~ButtonPeekview() override;

    void onClicked() override;
    void onExtraAction() override;

private:
    QPointer<ComponentPeekview> m_component;
    QString m_address;
    quint16 m_port = 5900;
    QString m_password;
    // The dialog of the form while its exec() runs; closed when the button goes first.
    QPointer<VunDialog> m_dialog;
};
