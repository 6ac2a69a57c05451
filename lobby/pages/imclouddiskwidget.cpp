/*
 * Shows a cloud disk's web page in a web view that is created late. A chosen type is stored first;
 * while there is no view, the wish to load is only noted in pageWanted, and view() carries it out
 * once it has made one. A refresh runs a script in a page that has finished loading, or else
 * starts a full load under the spinner and the timer. The engine's breakdown and reconnect signals
 * go through the same reset and reload methods.
 */
#include "imclouddiskwidget.h"

#include "clouddiskview.h"
#include "webparts.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using VunEngine::CoreEngine;

ImCloudDiskWidget::ImCloudDiskWidget(QWidget *parent)
    : QWidget(parent)
    , spinner(nullptr)
    , loadTimer(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    spinner = new WaitingSpinnerWidget(this, true, true);
    spinner->setInnerRadius(4);
    spinner->setLineLength(15);
    spinner->setLineWidth(6);
    spinner->setBorderRaius(4.0);
    spinner->setOpacity(0.5);

    // The timer is not single-shot: it would fire again every interval, which is why timeOutSlot()
    // stops it first.
    loadTimer->setInterval(kLoadTimeoutMs);
    connect(loadTimer, &QTimer::timeout, this, &ImCloudDiskWidget::timeOutSlot);
    CoreEngine *engine = CoreEngine::instance();
    connect(engine, &CoreEngine::signalBasicBreakdown, this,
            &ImCloudDiskWidget::basicBreakdownSlot);
    connect(engine, &CoreEngine::signalBasicReconnected, this,
            &ImCloudDiskWidget::basicReconnectedSlot);
    // The first web view starts the web engine, which takes longer than all the rest of the
    // main window: it waits for the window's first frame. The window is known once the page
    // stack has taken the widget in, after this constructor.
    QMetaObject::invokeMethod(this, &ImCloudDiskWidget::watchFirstFrame, Qt::QueuedConnection);
}

// Defaulted here because deleting through the unique_ptr needs the complete CloudDiskView, which
// the header only declares.
ImCloudDiskWidget::~ImCloudDiskWidget() = default;

void ImCloudDiskWidget::watchFirstFrame()
{
    // This call was queued by the constructor, so view() may have run in between.
    if (web)
        return;
    QWidget *top = window();
    // A window already shown is not waited for. A widget without a parent is its own window and
    // goes on to watch itself.
    if (top->isVisible() && top != this) {
        view();
        return;
    }
    watchedWindow = top;
    top->installEventFilter(this);
}

bool ImCloudDiskWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Made after the frame is on the screen, not inside its painting.
    if (watched == watchedWindow && event->type() == QEvent::Paint) {
        // The first paint ends the watch. The event is still passed on below, so the window paints
        // as usual.
        watchedWindow->removeEventFilter(this);
        watchedWindow.clear();
        QMetaObject::invokeMethod(
            this, [this] { view(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

VunWebView *ImCloudDiskWidget::view()
{
    if (web)
        return web->view();
    // A caller that asks before the first frame ends the watch here; otherwise that frame would
    // queue a needless call.
    if (watchedWindow) {
        watchedWindow->removeEventFilter(this);
        watchedWindow.clear();
    }
    const WebParts *parts = webParts();
    if (!parts)
        return nullptr;
    web.reset(parts->makeCloudDiskView(this));
    // A child made later is stacked above its older siblings, so the spinner has to be brought
    // back to the top.
    spinner->raise();
    // loadPage() uses web unchecked, so a pending load can run only after web is set.
    if (pageWanted) {
        pageWanted = false;
        loadPage();
    }
    return web->view();
}

void ImCloudDiskWidget::setLoadTimeout(int ms)
{
    loadTimer->setInterval(ms);
}

void ImCloudDiskWidget::setCloudDiskType(CLOUD_DISK_TYPE type)
{
    this->type = type;
    // Two calls before the view exists cause one load, of the second type, because loadPage()
    // reads the stored value.
    if (!web) {
        pageWanted = true;
        return;
    }
    loadPage();
}

void ImCloudDiskWidget::loadPage()
{
    const QString page = CoreEngine::instance()->getCloudDiskPage(type, 0, 0);
    qInfo().noquote() << "---im clouddisk print:" << page;
    web->loadPage(page);
}

void ImCloudDiskWidget::reloadCloudDisk()
{
    setCloudDiskType(type);
}

void ImCloudDiskWidget::refreshWebpage()
{
    // Shown before its view was made: the view loads the page once.
    if (!web) {
        // Set before view(), which consumes it. If no view can be made, the spinner is not started
        // and the mark stays for a later attempt.
        pageWanted = true;
        if (view())
            startLoading();
        return;
    }
    const bool loaded = web->isLoadedFinished();
    qInfo().noquote() << QString("---im clouddisk print: %1 loadFinish flag %2")
                             .arg(web->url().toString())
                             .arg(loaded ? 1 : 0);
    if (loaded && !web->url().isEmpty()) {
        web->runJavaScript("refresh()");
    } else {
        reloadCloudDisk();
        startLoading();
    }
}

void ImCloudDiskWidget::resetCloudDisk()
{
    // A view not made yet has loaded nothing.
    if (web)
        web->resetLoadedFinishedFlag();
}

void ImCloudDiskWidget::startLoading()
{
    spinner->stop();
    spinner->setText(tr("Loading"));
    spinner->start();
    // Starting a running timer begins its interval again, so a new attempt gets the full wait.
    loadTimer->start();
}

void ImCloudDiskWidget::stopLoading()
{
    if (loadTimer->isActive())
        loadTimer->stop();
    spinner->stop();
    spinner->hide();
    spinner->repaint();
}

void ImCloudDiskWidget::pageLoadFinish()
{
    stopLoading();
}

void ImCloudDiskWidget::timeOutSlot()
{
    stopLoading();
    // With the count at 0, the first timeout reloads and raises it to 1; if the next wait also
    // runs out, the count returns to 0 and the spinner stays hidden.
    if (retryCount >= 1) {
        retryCount = 0;
        return;
    }
    if (!web || !web->isLoadedFinished()) {
        reloadCloudDisk();
        startLoading();
        ++retryCount;
    }
}

void ImCloudDiskWidget::basicBreakdownSlot()
{
    qInfo() << "---im clouddisk print:"
            << "BasicBreakdown";
    resetCloudDisk();
}

void ImCloudDiskWidget::basicReconnectedSlot()
{
    qInfo() << "---im clouddisk print:"
            << "BasicReconnected";
    // This reload starts neither the spinner nor the timer; without a view it only leaves the page
    // marked as wanted.
    reloadCloudDisk();
}

void ImCloudDiskWidget::forwardDownloadFile(const QString &fileId, const QString &sourceUrl,
                                            const QString &fileName, const QString &iconBase64Data)
{
    // An empty address would fetch the server's own start page under the file's name.
    if (sourceUrl.isEmpty()) {
        qInfo() << "---im clouddisk print: download without an address ignored" << fileName;
        return;
    }
    const QString url = CoreEngine::instance()->getServerUrl() + "/" + sourceUrl;
    emit signalDownloadFile(fileId, url, fileName, iconBase64Data);
}

void ImCloudDiskWidget::forwardShareFile(const QString &data)
{
    emit signalShareFile(data);
}
