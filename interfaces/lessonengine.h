#pragma once
// lessonengine: the course engine. A singleton living on the application's thread;
// initForUser and requestData may be called from any thread.

#include <QMetaType>
#include <QObject>
#include <QString>

namespace VunEngine {

// A lesson as the course engine reports it.
struct LessonInfo
{
    quint64 lessonId = 0;
    QString title;
    bool invitable = false;

    bool canInvite() const { return invitable; }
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
