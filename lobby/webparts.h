#pragma once
// The main shell's web pages (the cloud disks' views and bridges, the help and finance
// windows, the homework list and sub-page windows) live in a library of their own,
// liblobbyweb, which brings the web engine with it. The shell reaches them only through
// these makers, so that loading the plug-in does not load the web engine: the library is
// loaded when the first web page is made, which the shell does after the main window's
// first frame or when the user opens one. GUI thread only.

#include <QSize>
#include <QString>

class CloudDiskView;
class ImCloudDiskWidget;
class QWidget;

struct WebParts
{
    // The view and bridge of `disk`'s page, placed in its layout; owned by `disk`.
    CloudDiskView *(*makeCloudDiskView)(ImCloudDiskWidget *disk);
    // The help centre window (deletes itself when closed) and the finance centre window,
    // both without parent.
    QWidget *(*makeHelpCenter)();
    QWidget *(*makeFinanceCenter)();
    // The modal homework sub-page window of `url` at `size`; it deletes itself when closed.
    QWidget *(*makeHomeworkSubWidget)(const QString &url, const QSize &size);
    // The homework list of course `courseId` in `role`, a child of `parent`, loading.
    QWidget *(*makeHomeworkList)(QWidget *parent, const QString &courseId, const QString &role);
};

// The web library's makers, loading the library on the first call; null when it cannot be
// loaded (logged once): the shell then opens no web page.
const WebParts *webParts();

// Called by the web library while it loads (or while a program that links it starts).
void registerWebParts(const WebParts &parts);
