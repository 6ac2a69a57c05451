#pragma once
// A classroom plug-in's pool object whose state the test sets.

#include "corekit/iclassroommgr.h"

class FakeClassRoomMgr : public IClassRoomMgr
{
    Q_OBJECT
    Q_INTERFACES(IClassRoomMgr)

public:
    bool inClassroom = false;
    // A classroom that still reports itself open after being asked to exit.
    bool stayOpenOnExit = false;
    int exits = 0;

    bool isInClassroom() override { return inClassroom; }
    bool isClassroomActive() override { return false; }
    void exitClassroom() override
    {
        ++exits;
        inClassroom = inClassroom && stayOpenOnExit;
    }
    void startupClassroom(const StartupClassroomParams &) override { }
};
