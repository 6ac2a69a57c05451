/*
 * Carries the values for opening a classroom as one copyable object, filled whole by the
 * constructor or member by member from defaults.
 */
#pragma once
// What a classroom is opened with (IClassRoomMgr::startupClassroom).

#include <QMetaType>
#include <QString>
#include <QtGlobal>

struct StartupClassroomParams
{
    // Must stay declared: the constructor below suppresses the implicit one, and
    // Q_DECLARE_METATYPE needs it.
    StartupClassroomParams() = default;
    // courseId and lessonId are adjacent and share a type, so swapping them compiles silently.
    StartupClassroomParams(quint64 classroomId, int roomType, const QString &title,
                           quint64 courseId, quint64 lessonId, const QString &password,
                           bool autoRecord, bool localOnly)
        : classroomId(classroomId)
        , roomType(roomType)
        , title(title)
        , courseId(courseId)
        , lessonId(lessonId)
        , password(password)
        , autoRecord(autoRecord)
        , localOnly(localOnly)
    {
    }

    quint64 classroomId = 0;
    int roomType = 0;
    QString title;
    quint64 courseId = 0;
    quint64 lessonId = 0;
    QString password;
    bool autoRecord = false;
    // A classroom without a server session (the blackboard editor).
    bool localOnly = false;
};

Q_DECLARE_METATYPE(StartupClassroomParams)
