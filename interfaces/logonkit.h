#pragma once
// logonkit: the automatic entry that a start URL asks for. A singleton; the getters are
// safe from any thread.
//
// The URL is the one the client was started with (the application object's input
// message, read when the object is first made), or one set later. It is valid when it
// starts with "pelrow://"; its query items "classId", "openClassId" and "classSn" name a
// classroom to enter, a public classroom to look up and a guest's class number.
//
// A URL that a later start hands over (the application object's messageReceived) replaces
// the kept one, and the main window that the shell's IImMgr in the plug-in pool names is
// brought forward: shown, raised and activated. The singleton listens from its creation.

#include <QMetaObject>
#include <QMutex>
#include <QString>

class VunCourseAutoLogin
{
public:
    static VunCourseAutoLogin *instance();
    static void release();

    void setUrlString(const QString &url);
    QString getUrlString() const;
    bool isUrlValid() const;
    bool isClassIdValid() const;
    bool isOpenClassIdValid() const;
    QString getGuestClassSN() const;
    void clearGuestClassSN();

private:
    VunCourseAutoLogin();
    ~VunCourseAutoLogin();
    // GUI thread: a URL handed over by a later start.
    void takeHandedOverUrl(const QString &url);
    QString item(const QString &key) const;

    mutable QMutex m_mutex;
    QString m_url;
    bool m_guestSnCleared = false;
    QMetaObject::Connection m_handOver;
};
