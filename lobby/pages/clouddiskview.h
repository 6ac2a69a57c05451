#pragma once
// The web part of one cloud disk (ImCloudDiskWidget): the view of the disk's page and the
// page's bridge "myCloudDiskWindow", made by the web library (webparts.h). The view and the
// bridge are children of the disk widget; this object reaches them and belongs to the disk
// widget. The view reports a finished load to the disk widget's pageLoadFinish().

class QString;
class QUrl;
class VunWebView;

class CloudDiskView
{
public:
    virtual ~CloudDiskView() = default;

    virtual VunWebView *view() const = 0;
    // Loads the page given as HTML and shows the view.
    virtual void loadPage(const QString &html) = 0;
    virtual bool isLoadedFinished() const = 0;
    virtual QUrl url() const = 0;
    virtual void runJavaScript(const QString &script) = 0;
    virtual void resetLoadedFinishedFlag() = 0;
};
