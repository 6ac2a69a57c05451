#include "buttonpeekview.h"

#include "componentpeekview.h"
#include "corekit/classroomconfig.h"
#include "corekit/classroominterface.h"
#include "corekit/classroomtoolbar.h"
#include "peekviewwidget.h"
#include "widgetkit/vundialog.h"

#include <QAction>
#include <QFile>

ButtonPeekview::ButtonPeekview(ClassroomToolbar *toolbar, ComponentPeekview *component)
    : ButtonForToolbar(toolbar, false)
    , m_component(component)
{
    defaultAction()->setCheckable(true);
    defaultAction()->setToolTip(tr("VNC"));
    // The sheet is the style text byte for byte as the classroom has always been given it,
    // its run of blanks between the two rules included, so the file carries no comment nor
    // line end; the pictures come with the classroom's resources.
    QFile sheet(QStringLiteral(":/peekview/qss/buttonpeekview.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    toolbar->addToolButton(ClassroomConfig::ButtonVNC, this, true);
}

ButtonPeekview::~ButtonPeekview()
{
    // The classroom deletes the component while its form is open: end the form's exec() so
    // that the click returns; it touches nothing of this button afterwards.
    if (m_dialog)
        m_dialog->reject();
    toolbar()->removeToolButton(ClassroomConfig::ButtonVNC);
}

void ButtonPeekview::onClicked()
{
    ButtonForToolbar::onClicked();
    if (!m_component)
        return;
    if (m_component->isVncConnected()) {
        m_component->connectVnc(QString(), 0, QString());
        return;
    }

    ClassroomInterface *classroom = classroomInterface();
    QWidget *window = classroom ? classroom->classroomWidget() : nullptr;
    auto *form = new PeekviewWidget(window);
    auto *dialog = new VunDialog(form, tr("Connect to VNC Server"), false, true, window);
    dialog->setTitleStyle(true);
    connect(form, &PeekviewWidget::clickBtnConnect, dialog, &QDialog::accept);
    connect(form, &PeekviewWidget::clickBtnCancel, dialog, &QDialog::reject);
    if (classroom)
        classroom->attachDialog(dialog, 3);
    if (!m_address.isEmpty())
        form->setValues(m_address, m_port, m_password);

    // The classroom may delete the component (and with it this button) or its window
    // (and with it the dialog) while the form is open.
    QPointer<ButtonPeekview> self(this);
    QPointer<ComponentPeekview> component(m_component);
    QPointer<VunDialog> guard(dialog);
    QPointer<PeekviewWidget> formGuard(form);
    m_dialog = dialog;
    const int result = dialog->exec();
    if (!self || !component || !guard || !formGuard) {
        qWarning("vnc connect form closed after its component or dialog went");
        if (guard)
            guard->deleteLater();
        return;
    }
    m_dialog = nullptr;

    if (result == QDialog::Accepted) {
        m_address = form->ipText();
        bool ok = false;
        const ushort port = form->portText().toUShort(&ok, 10);
        m_port = ok ? port : 0;
        m_password = form->passwordText();
        if (!m_address.isEmpty())
            component->connectVnc(m_address, m_port, m_password);
    }
    dialog->deleteLater();
}

void ButtonPeekview::onExtraAction() { }
