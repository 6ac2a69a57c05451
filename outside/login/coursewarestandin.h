#pragma once
// The courseware manager of the offline demo, put into the plug-in pool by the stand-in login
// plug-in: the service's courseware viewer is not part of the demo, so a preview shows a
// notice naming the file over the window given by setMainWindow (or the active window).

#include "corekit/icoursewaremgr.h"

#include <QPointer>

class CoursewareStandIn : public ICoursewareMgr
{
    Q_OBJECT
    Q_INTERFACES(ICoursewareMgr)

public:
    using ICoursewareMgr::ICoursewareMgr;

    void setMainWindow(QWidget *window) override;
    void previewFile(quint64 fileId, quint64 uid, const QString &fileName) override;

private:
    QPointer<QWidget> m_mainWindow;
};
