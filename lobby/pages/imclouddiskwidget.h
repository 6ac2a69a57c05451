#pragma once
// One cloud disk: the service's web page of one disk type in a VunWebView, with its bridge
// "myCloudDiskWindow", a busy indicator and a 10-second load watch. Only documents of the
// page's own origin reach the bridge. A lost server link makes the next refresh reload the
// page; a restored link reloads it. Owned by the cloud-disk page; GUI thread.
// The web view (and with the first one the web library and its web engine, webparts.h) is
// made once the window that holds the widget has painted its first frame, or earlier when
// view() is asked for; a page asked for before that loads then. Without the web library the
// disk shows no page.

#include "enginecore/coreengine.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CloudDiskView;
class QTimer;
class VunWebView;
class WaitingSpinnerWidget;

class ImCloudDiskWidget : public QWidget
{
    Q_OBJECT

public:
    // The load watch: a page that has not loaded when it runs out is reloaded once, and given
    // up when it runs out again.
    static constexpr int kLoadTimeoutMs = 10000;

    explicit ImCloudDiskWidget(QWidget *parent = nullptr);
    ~ImCloudDiskWidget() override;

    // Tests check the watch's rule with a shorter one; the product keeps kLoadTimeoutMs.
    void setLoadTimeout(int ms);

    // Loads the page of a disk type (once the view exists).
    void setCloudDiskType(CLOUD_DISK_TYPE type);
    CLOUD_DISK_TYPE cloudDiskType() const { return type; }
    // The page's view, made now when it does not exist yet; null without the web library.
    VunWebView *view();

    // Called by the bridge with the page's values.
    void forwardDownloadFile(const QString &fileId, const QString &sourceUrl,
                             const QString &fileName, const QString &iconBase64Data);
    void forwardShareFile(const QString &data);

public slots:
    void reloadCloudDisk();
    void refreshWebpage();
    void resetCloudDisk();
    void startLoading();
    void pageLoadFinish();

signals:
    void signalDownloadFile(QString fileId, QString url, QString fileName, QString iconBase64Data);
    void signalShareFile(QString data);

private slots:
    void basicReconnectedSlot();
    void basicBreakdownSlot();
    void stopLoading();
    void timeOutSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFirstFrame();
    void loadPage();

    std::unique_ptr<CloudDiskView> web;
    CLOUD_DISK_TYPE type = CLOUD_DISK_PERSONAL;
    WaitingSpinnerWidget *spinner;
    QTimer *loadTimer;
    int retryCount = 0;
    bool pageWanted = false; // setCloudDiskType ran before the view existed
    QPointer<QWidget> watchedWindow;
};
