#pragma once
// The object a cloud-disk web page reaches as "myCloudDiskWindow": downloads, shares and
// previews of the disk's files. Arguments from the page are data; the bridge keeps no state.
// Parent: the ImCloudDiskWidget that shows the page; the view is watched, not owned.

#include "widgetkit/vunwebbridge.h"
#include "widgetkit/vunwebview.h"

class ImCloudDiskWidget;

class ImCloudWebBridge : public VunWebBridge
{
    Q_OBJECT

public:
    ImCloudWebBridge(VunWebView *view, ImCloudDiskWidget *parent);

public slots:
    void downloadFile(const QString &fileId, const QString &sourceUrl, const QString &fileName,
                      const QString &iconBase64Data);
    void shareFile(const QString &data);
    // Opens the courseware preview when a courseware plug-in is in the pool; ids are base-10
    // unsigned numbers, anything else previews nothing.
    void previewFile(const QString &fileId, const QString &uid, const QString &fileName);

private:
    ImCloudDiskWidget *disk() const;
};
