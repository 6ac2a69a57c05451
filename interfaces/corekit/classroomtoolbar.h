#pragma once
// The classroom's toolbar, implemented by the classroom.

#include "classroomconfig.h"

class ButtonForToolbar;
class ClassroomInterface;

class ClassroomToolbar
{
public:
    virtual ~ClassroomToolbar() = default;

    virtual ClassroomInterface *classroomInterface() = 0;
    // Puts `button` at the place of `key`; the toolbar does not take ownership.
    virtual void addToolButton(ClassroomConfig::ToolbarButton key, ButtonForToolbar *button,
                               bool visible)
        = 0;
    virtual void removeToolButton(ClassroomConfig::ToolbarButton key) = 0;
};
