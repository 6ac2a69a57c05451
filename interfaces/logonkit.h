#pragma once
// logonkit: the automatic entry that a start URL asks for. A singleton; the getters are
// safe from any thread.
//
// The URL is the one the client was started with (the application object's input
// message, read when the object is first made), or one set later. It is valid when it
// starts with "pelrow://"; its query items "classId", "openClassId" and "classSn" name a
// classroom to enter, a public classroom to look up and a guest's class number.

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
    QString item(const QString &key) const;

    mutable QMutex m_mutex;
    QString m_url;
    bool m_guestSnCleared = false;
};
