#pragma once
// Pool interface of the courseware plug-in. Looked up when needed, never owned.

#include <QObject>
#include <QString>

class QWidget;

class ICoursewareMgr;
#define ICoursewareMgr_iid "com.vun.quorvel.ICoursewareMgr"
Q_DECLARE_INTERFACE(ICoursewareMgr, ICoursewareMgr_iid)

class ICoursewareMgr : public QObject
{
    Q_OBJECT
    Q_INTERFACES(ICoursewareMgr)

public:
    using QObject::QObject;

    // The window that previews open over.
    virtual void setMainWindow(QWidget *window) = 0;
    virtual void previewFile(quint64 fileId, quint64 uid, const QString &fileName) = 0;
};
