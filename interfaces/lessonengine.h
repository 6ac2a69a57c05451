#pragma once
// lessonengine: the course engine. A singleton living on the application's thread;
// initForUser and requestData may be called from any thread.

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace VunEngine {

// Where a lesson or meeting stands; the course lists filter and order by it.
enum class LessonStatus { NotStarted = 0, InProgress = 1, Finished = 2 };

// A lesson as the course engine reports it.
struct LessonInfo
{
    quint64 lessonId = 0;
    QString title;
    bool invitable = false;

    bool canInvite() const { return invitable; }
};

// A lesson as the notices about it carry it: a lesson that is about to start or has changed.
struct SnapshotLesson
{
    quint64 lessonId = 0;
    quint64 courseId = 0;
    // The classroom the lesson is held in (what commandhub's Model reports while it is open).
    quint64 classroomId = 0;
    QString title;
    QDateTime startTime;
};

class CourseEngine : public QObject
{
    Q_OBJECT

public:
    static CourseEngine *instance();
    static void release();
    // Creates the engine when needed and prepares it for the user.
    static void initForUser(quint64 uid);

    void requestData();
    quint64 userId() const;

signals:
    // A public lesson the user asked for has been created.
    void signalCreatePublicLessonOk(qulonglong schoolId, qulonglong courseId,
                                    VunEngine::LessonInfo lessonInfo);

private:
    CourseEngine();
    quint64 m_uid = 0;
};

} // namespace VunEngine

Q_DECLARE_METATYPE(VunEngine::LessonInfo)
Q_DECLARE_METATYPE(QSharedPointer<VunEngine::SnapshotLesson>)
