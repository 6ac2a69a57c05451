#include "imcloudwebbridge.h"

#include "corekit/icoursewaremgr.h"
#include "extensionsystem.h"
#include "imclouddiskwidget.h"

#include <QDebug>
#include <QPointer>

namespace {

// QString::toULongLong also takes blanks and a sign; an id from the page is digits only.
bool parseId(const QString &text, quint64 &value)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    value = text.toULongLong(&ok, 10);
    return ok;
}

} // namespace

ImCloudWebBridge::ImCloudWebBridge(VunWebView *view, ImCloudDiskWidget *parent)
    : VunWebBridge(view, parent)
{
}

ImCloudDiskWidget *ImCloudWebBridge::disk() const
{
    return qobject_cast<ImCloudDiskWidget *>(parent());
}

// Downloads and shares run modal dialogs. Run inside the page's call they would nest an
// event loop under the web channel's dispatch, and a window closing meanwhile (kick-out)
// would delete the channel and the view beneath it; queued, they start from the event loop.
void ImCloudWebBridge::downloadFile(const QString &fileId, const QString &sourceUrl,
                                    const QString &fileName, const QString &iconBase64Data)
{
    if (!admit("downloadFile"))
        return;
    QPointer<ImCloudDiskWidget> target(disk());
    if (!target)
        return;
    QMetaObject::invokeMethod(
        target,
        [=] {
            if (target)
                target->forwardDownloadFile(fileId, sourceUrl, fileName, iconBase64Data);
        },
        Qt::QueuedConnection);
}

void ImCloudWebBridge::shareFile(const QString &data)
{
    if (!admit("shareFile"))
        return;
    QPointer<ImCloudDiskWidget> target(disk());
    if (!target)
        return;
    QMetaObject::invokeMethod(
        target,
        [=] {
            if (target)
                target->forwardShareFile(data);
        },
        Qt::QueuedConnection);
}

void ImCloudWebBridge::previewFile(const QString &fileId, const QString &uid,
                                   const QString &fileName)
{
    if (!admit("previewFile"))
        return;
    quint64 file = 0;
    quint64 user = 0;
    if (!parseId(fileId, file) || !parseId(uid, user)) {
        qInfo() << "cloud preview refused: ids are not numbers" << fileId << uid;
        return;
    }
    if (auto *courseware = ExtensionSystem::PluginManager::getObject<ICoursewareMgr>())
        courseware->previewFile(file, user, fileName);
}
