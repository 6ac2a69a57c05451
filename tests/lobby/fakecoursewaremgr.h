#pragma once
// A courseware plug-in's pool object that records the previews asked of it.

#include "corekit/icoursewaremgr.h"

#include <QList>
#include <tuple>

class FakeCoursewareMgr : public ICoursewareMgr
{
    Q_OBJECT
    Q_INTERFACES(ICoursewareMgr)

public:
    QList<std::tuple<quint64, quint64, QString>> previews;

    void setMainWindow(QWidget *) override { }
    void previewFile(quint64 fileId, quint64 uid, const QString &fileName) override
    {
        previews.append({ fileId, uid, fileName });
    }
};
