#pragma once
// What a classroom window offers to its components. Implemented by the classroom, which
// owns it; a component keeps the pointer only while the classroom lives.

class QDialog;
class QWidget;
class ClassroomToolbar;

class ClassroomInterface
{
public:
    virtual ~ClassroomInterface() = default;

    // The classroom window: parent of the components' views and dialogs.
    virtual QWidget *classroomWidget() = 0;
    virtual ClassroomToolbar *getToolbar() = 0;
    // Hands a dialog to the classroom before it is shown; `placement` says where the
    // classroom puts it (3: centred over the classroom window).
    virtual void attachDialog(QDialog *dialog, int placement) = 0;
};
