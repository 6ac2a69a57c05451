#pragma once
// The application-wide signal hub through which the login side, the main shell, the
// homework views and the classroom meet. One instance per process (instance/release),
// created on the GUI thread; anyone may emit its signals.

#include "sharedengine.h"

#include <QObject>
#include <QSize>
#include <QString>

class ImSignalObject : public QObject
{
    Q_OBJECT

public:
    static ImSignalObject *instance();
    static void release();

signals:
    // Login side.
    void hasLogined();
    void guestLoginSucceed();
    void guestSearchMeetingStart();
    void signalAutoEnterClassroom();
    void signalAutoSearchPublicClassroom();

    // Main window and left bar.
    void activeSubmodule(const QString &name);
    void signalMove(int dx, int dy);
    void signalMaxMainWindow();
    void imWindowActivated();
    void chatModuleDoubleClicked();
    void hideImOnScreenshot(bool hide);
    void signalDrawerClusterInfoWidget(bool isForceClose);
    void notAuthSchoolNoticeSignal();
    // Opens the chat with `id`; `bScroll` brings the main window forward.
    void chatWith(const VunEngine::ClusterID &id, bool bScroll, bool bOpenHomework,
                  bool bCreateTempClassroom);

    // Meetings and classrooms.
    void menuCreateOpenClass();
    void menuSearchOpenClass(const QString &sn, bool autoJoin);
    void signalStartupClassroom(quint64 lessonId, quint64 classroomId, quint64 courseId,
                                int roomType, bool autoRecord);

    // Homework views.
    void openHomeworkSubWidget(const QString &url, const QSize &size);
    void refreshHomework();
    void signalCloseOtherQrCodeWidget();

private:
    ImSignalObject();
    ~ImSignalObject() override;
};
