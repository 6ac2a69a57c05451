#include "coursewarestandin.h"

#include "journal.h"
#include "standinnotice.h"

#include <QApplication>

void CoursewareStandIn::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
}

void CoursewareStandIn::previewFile(quint64 fileId, quint64 uid, const QString &fileName)
{
    Journal::record("Courseware.previewFile",
                    { QVariant::fromValue(fileId), QVariant::fromValue(uid), fileName });
    QWidget *over = m_mainWindow ? m_mainWindow.data() : QApplication::activeWindow();
    showStandInNotice(over, tr("Preview"),
                      tr("\"%1\" would open here in the service's courseware viewer, which is "
                         "not part of this offline demo.")
                          .arg(fileName));
}
