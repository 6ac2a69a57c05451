// liblobbyweb: the main shell's web pages. Loading the library registers their makers with
// the shell (webparts.h); nothing else of it is reached by name from the shell.

#include "homeworksubwidget.h"
#include "homeworkwidget.h"
#include "pages/clouddiskview.h"
#include "pages/financecenterwidget.h"
#include "pages/helpcenterwidget.h"
#include "pages/imclouddiskwidget.h"
#include "pages/imcloudwebbridge.h"
#include "webparts.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QLayout>

namespace {

class DiskView final : public CloudDiskView
{
public:
    // The disk widget must already have a layout. It owns the web view through the parent link, so
    // this class deletes nothing.
    explicit DiskView(ImCloudDiskWidget *disk)
        : webView(new VunWebView(disk))
    {
        webView->webPage()->setOpenLinkPolicy(VunWebPage::ForeignOutside);
        // The page's script reaches the bridge under this exact name. It is registered before
        // loadPage() can bring in a page that looks for it.
        webView->registerObject(new ImCloudWebBridge(webView, disk), "myCloudDiskWindow");
        QObject::connect(webView, &VunWebView::signalPageLoadFinished, disk,
                         &ImCloudDiskWidget::pageLoadFinish);
        disk->layout()->addWidget(webView);
    }

    VunWebView *view() const override { return webView; }
    void loadPage(const QString &html) override
    {
        webView->loadHtml(html);
        webView->show();
    }
    bool isLoadedFinished() const override { return webView->isLoadedFinished(); }
    QUrl url() const override { return webView->url(); }
    void runJavaScript(const QString &script) override { webView->page()->runJavaScript(script); }
    void resetLoadedFinishedFlag() override { webView->resetLoadedFinishedFlag(); }

private:
    VunWebView *webView; // a child of the disk widget, which outlives this object
};

CloudDiskView *makeCloudDiskView(ImCloudDiskWidget *disk)
{
    return new DiskView(disk);
}

// Made without a parent, like the finance centre and the homework sub-page, so each is a window of
// its own that the parent link will not delete.
QWidget *makeHelpCenter()
{
    return new HelpCenterWidget;
}

QWidget *makeFinanceCenter()
{
    return new FinanceCenterWidget;
}

QWidget *makeHomeworkSubWidget(const QString &url, const QSize &size)
{
    return new HomeworkSubWidget(url, size, nullptr);
}

// Unlike the other widgets here, the list gets a parent, and its loading has been started when it
// is returned.
QWidget *makeHomeworkList(QWidget *parent, const QString &courseId, const QString &role)
{
    auto *list = new HomeworkWidget(parent);
    list->loadHomeworkListUrl(courseId, role);
    return list;
}

// The initializer runs while the library is being loaded, which is what registers the makers. They
// are matched by position: the help and finance makers have the same type, so swapping them would
// still compile.
[[maybe_unused]] const bool registered = [] {
    registerWebParts({ &makeCloudDiskView, &makeHelpCenter, &makeFinanceCenter,
                       &makeHomeworkSubWidget, &makeHomeworkList });
    return true;
}();

} // namespace
