#pragma once
// Pool interface of the classroom plug-in. Looked up when needed, never owned; without one
// in the pool no classroom is open.

#include "startupclassroomparams.h"

#include <QObject>

class IClassRoomMgr;
#define IClassRoomMgr_iid "com.vun.quorvel.IClassRoomMgr"
Q_DECLARE_INTERFACE(IClassRoomMgr, IClassRoomMgr_iid)

class IClassRoomMgr : public QObject
{
    Q_OBJECT
    Q_INTERFACES(IClassRoomMgr)

public:
    using QObject::QObject;

    virtual bool isInClassroom() = 0;
    // Whether the classroom window is the active window.
    virtual bool isClassroomActive() = 0;
    virtual void exitClassroom() = 0;
    virtual void startupClassroom(const StartupClassroomParams &params) = 0;
};
