/*
 * Joins the disk web pages, the save dialog and the download bubble. A disk's download signal
 * reaches addDownloadFile, which cleans the offered name, asks for a target, makes sure the target
 * is free and queues it in the bubble; the bubble's signals come back to update the badge, the
 * button and the notices. Tab clicks and engine signals refresh or reload the disks, which are
 * found by their position in the stack. The tool row and badge lie outside the layouts, so every
 * resize places them again. Dialogs run a nested event loop, hence the guards on the page.
 */
#include "imclouddisktabwidget.h"

#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "imclouddiskwidget.h"
#include "imclouddownloadwidget.h"
#include "numberlabel.h"
#include "widgetkit/simplemessagepopup.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using VunEngine::CoreEngine;

namespace {

// One chooser is shared by all pages. It starts as an empty std::function, which addDownloadFile
// takes as the sign to run the file dialog.
ImCloudDiskTabWidget::SaveFileChooser &saveFileChooser()
{
    static ImCloudDiskTabWidget::SaveFileChooser chooser;
    return chooser;
}

// The dialog lives on the heap under a guard: a window closed while it runs (kick-out)
// deletes it with its parent, which a dialog on the stack (as getSaveFileName keeps it)
// would then free a second time.
QString runSaveDialog(QWidget *parent, const QString &caption, const QString &startPath,
                      const QString &filter)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, caption, startPath, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const int result = dialog->exec();
    // The guard is null when the parent took the dialog down during exec(). That must be checked
    // before selectedFiles() and counts as a cancel.
    if (!dialog)
        return QString();
    const QStringList files = dialog->selectedFiles();
    // Deleted on accept and on cancel alike; otherwise each download would leave a dialog behind
    // under the page. The file list was copied out before.
    delete dialog.data();
    return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}

// The page names the file; the name is data, never a path: its last component (either slash
// separates), without control characters.
QString safeFileName(const QString &name)
{
    QString last = name;
    // The later of the two separators wins: in "a/b\c.txt" they are at 1 and 3, so the cut at 3
    // leaves "c.txt". With no separator both are -1 and the name stays whole.
    const int cut = qMax(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = last.mid(cut + 1);
    QString clean;
    for (const QChar c : qAsConst(last)) {
        if (c.category() != QChar::Other_Control)
            clean += c;
    }
    // Checked after the cleaning, since that can empty a name: "docs/" has nothing behind its
    // slash and becomes "download". "." and ".." would name a folder.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return QStringLiteral("download");
    return clean;
}

} // namespace

void ImCloudDiskTabWidget::setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser() = std::move(chooser);
}

// toolWidget is declared before the two buttons that take it as parent, and members are
// initialised in declaration order, so that order in the class must stay.
ImCloudDiskTabWidget::ImCloudDiskTabWidget(QWidget *parent)
    : QWidget(parent)
    , navigationWidget(new QWidget(this))
    , toolWidget(new QWidget(this))
    , stackedWidget(new QStackedWidget(this))
    , lessonCloudBtn(new QPushButton(tr("Company CloudDisk")))
    , myCloudBtn(new QPushButton(tr("My CloudDisk")))
    , types({ CLOUD_DISK_COMPANY, CLOUD_DISK_PERSONAL })
    , downloadBtn(new QToolButton(toolWidget))
    , reloadBtn(new QPushButton(toolWidget))
    , downloadBadge(nullptr)
    , downloadWidget(nullptr)
{
    setObjectName("ImCloudDiskTabWidget");
    QFile sheet(":/im/qss/ImCloudDisk/imclouddisktabwidget.qss");
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // Stack.
    stackedWidget->setObjectName("stackedWidget");
    // The stack gets its pages in the order of types, so one index serves both: 0 is the company
    // disk, 1 the personal one. refreshCloudDisk and the tab slots rely on this.
    for (CLOUD_DISK_TYPE type : qAsConst(types)) {
        auto *disk = new ImCloudDiskWidget(this);
        disk->setCloudDiskType(type);
        connect(disk, &ImCloudDiskWidget::signalDownloadFile, this,
                &ImCloudDiskTabWidget::addDownloadFile);
        connect(disk, &ImCloudDiskWidget::signalShareFile, this, &ImCloudDiskTabWidget::shareFile);
        stackedWidget->addWidget(disk);
    }

    // Navigation bar.
    const bool chinese = VunSettings::instance()->getUiLocaleLang().language() == QLocale::Chinese;
    const QSize tabSize(chinese ? 96 : 140, 28);
    // The tab buttons were made without a parent; adding them to a layout below gives them one,
    // and with it an owner.
    for (QPushButton *button : { lessonCloudBtn, myCloudBtn }) {
        button->setCheckable(true);
        button->setFixedSize(tabSize);
    }
    lessonCloudBtn->setObjectName("lessonCloudBtn");
    myCloudBtn->setObjectName("myCloudBtn");
    connect(lessonCloudBtn, &QPushButton::clicked, this,
            &ImCloudDiskTabWidget::lessonCloudBtnClickSlot);
    connect(myCloudBtn, &QPushButton::clicked, this, &ImCloudDiskTabWidget::myCloudBtnClickSlot);
    auto *btnWidget = new QWidget;
    btnWidget->setObjectName("btnWidget");
    btnWidget->setAttribute(Qt::WA_StyledBackground);
    auto *btnLayout = new QHBoxLayout(btnWidget);
    btnLayout->setContentsMargins(1, 1, 1, 1);
    btnLayout->setSpacing(0);
    btnLayout->addWidget(lessonCloudBtn);
    btnLayout->addWidget(myCloudBtn);
    auto *btnRow = new QHBoxLayout;
    btnRow->setContentsMargins(0, 0, 0, 0);
    btnRow->setSpacing(0);
    btnRow->addStretch();
    btnRow->addWidget(btnWidget);
    btnRow->addStretch();
    auto *line = new QFrame;
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    auto *navigationLayout = new QVBoxLayout(navigationWidget);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    navigationLayout->setSpacing(0);
    navigationLayout->addStretch();
    navigationLayout->addLayout(btnRow);
    navigationLayout->addStretch();
    navigationLayout->addWidget(line);
    navigationWidget->setObjectName("navigationWidget");
    navigationWidget->setAttribute(Qt::WA_StyledBackground);
    navigationWidget->setFixedHeight(56);

    // Tool row.
    downloadWidget = new ImCloudDownloadWidget(this);
    downloadWidget->hide();
    connect(downloadWidget, &ImCloudDownloadWidget::downloadCountChange, this,
            &ImCloudDiskTabWidget::onDownloadCountChanged);
    connect(downloadWidget, &ImCloudDownloadWidget::hideBubbleSignal, this,
            &ImCloudDiskTabWidget::imCloudDonloadWidgetHideSlot);
    connect(downloadWidget, &ImCloudDownloadWidget::downloadFinishNotice, this,
            &ImCloudDiskTabWidget::downloadFinishNotice);
    downloadBtn->setObjectName("downloadBtn");
    downloadBtn->setCheckable(true);
    downloadBtn->setFixedSize(24, 24);
    downloadBtn->setIconSize(QSize(24, 24));
    // The On picture belongs to the checked state, so it shows from the click until the bubble
    // hides and imCloudDonloadWidgetHideSlot unchecks the button.
    QIcon icon;
    icon.addFile(":/imclouddownload/images/ImCloudDownload/meeting_imcloud_check_normal.svg",
                 QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(":/imclouddownload/images/ImCloudDownload/meeting_imcloud_check_hover.svg",
                 QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(":/imclouddownload/images/ImCloudDownload/meeting_imcloud_check_pressed.svg",
                 QSize(), QIcon::Normal, QIcon::On);
    downloadBtn->setIcon(icon);
    connect(downloadBtn, &QToolButton::clicked, this, &ImCloudDiskTabWidget::downloadBtnClickSlot);
    reloadBtn->setObjectName("reloadBtn");
    reloadBtn->setFixedSize(24, 24);
    reloadBtn->setToolTip(tr("Reload"));
    connect(reloadBtn, &QPushButton::clicked, this, &ImCloudDiskTabWidget::reloadBtnClickSlot);
    auto *vLine = new QLabel(toolWidget);
    vLine->setObjectName("vLine");
    vLine->setFixedSize(1, 16);
    auto *toolLayout = new QHBoxLayout(toolWidget);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    toolLayout->setAlignment(Qt::AlignVCenter);
    toolLayout->addWidget(downloadBtn);
    toolLayout->addSpacing(16);
    toolLayout->addWidget(reloadBtn);
    toolLayout->addSpacing(16);
    toolLayout->addWidget(vLine);
    toolWidget->setFixedHeight(34);
    // A child of the page and not of the tool row, so it does not move with the button;
    // placeToolWidget has to position it.
    downloadBadge = new NumberLabel(this);
    downloadBadge->setFixedSize(22, 22);

    // Main layout.
    auto *stackHolder = new QWidget;
    auto *stackLayout = new QVBoxLayout(stackHolder);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(0);
    stackLayout->addWidget(stackedWidget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigationWidget);
    layout->addWidget(stackHolder);

    CoreEngine *engine = CoreEngine::instance();
    // After a reconnect both disks are reloaded, the hidden one too.
    connect(engine, &CoreEngine::signalBasicReconnected, this,
            &ImCloudDiskTabWidget::reloadCloudDisk);
    // The personal tab is set up directly and not through its click slot, which would also refresh
    // the page; loadCloudDisk does that when asked.
    lessonCloudBtn->setChecked(false);
    myCloudBtn->setChecked(true);
    stackedWidget->setCurrentIndex(1);
    connect(engine, &CoreEngine::signalRefreshCloudDisk, this,
            &ImCloudDiskTabWidget::refreshCloudDisk);

    // The disks' web views must go before the application object. The main window, and this
    // page with it, can outlive the event loop (an end request quits it with the window
    // open); the web engine then destroyed the views' render widgets after the application
    // was gone, and the client crashed on its way out.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        // Deleting a page removes it from the stack, so index 0 is the next one until widget(0)
        // gives null. From then on currentDisk() and diskWidget() return null, which their callers
        // check.
        while (QWidget *disk = stackedWidget->widget(0))
            delete disk;
    });
}

ImCloudDiskWidget *ImCloudDiskTabWidget::diskWidget(int index) const
{
    // Null for an index outside the stack as well, since widget() returns null there.
    return qobject_cast<ImCloudDiskWidget *>(stackedWidget->widget(index));
}

ImCloudDiskWidget *ImCloudDiskTabWidget::currentDisk() const
{
    return qobject_cast<ImCloudDiskWidget *>(stackedWidget->currentWidget());
}

// Refreshes the visible disk only; the other one is refreshed when its tab is clicked.
void ImCloudDiskTabWidget::loadCloudDisk()
{
    refreshWebpage();
}

void ImCloudDiskTabWidget::refreshWebpage()
{
    if (ImCloudDiskWidget *disk = currentDisk())
        disk->refreshWebpage();
}

void ImCloudDiskTabWidget::refreshCloudDisk(CLOUD_DISK_TYPE type)
{
    // indexOf gives -1 for a type that has no tab, and the request is then ignored.
    const int index = types.indexOf(type);
    if (ImCloudDiskWidget *disk = index >= 0 ? diskWidget(index) : nullptr)
        disk->refreshWebpage();
}

void ImCloudDiskTabWidget::reloadCloudDisk()
{
    for (int i = 0; i < stackedWidget->count(); ++i) {
        if (ImCloudDiskWidget *disk = diskWidget(i))
            disk->reloadCloudDisk();
    }
}

void ImCloudDiskTabWidget::resizeEvent(QResizeEvent *event)
{
    placeToolWidget();
    QWidget::resizeEvent(event);
}

void ImCloudDiskTabWidget::placeToolWidget()
{
    // Sized here, on the page's first resize, which Qt sends before the page first shows:
    // laying out the styled row at construction cost the main window's start a millisecond
    // for a page that is not shown then.
    if (!toolWidgetSized) {
        toolWidget->adjustSize();
        toolWidgetSized = true;
    }
    // The row ends 130 px from the right edge and 10 above the bar's bottom: the 56 px bar has its
    // bottom() at 55, so the 34 px row starts at y = 11.
    toolWidget->move(width() - toolWidget->width() - 130,
                     navigationWidget->geometry().bottom() - 10 - toolWidget->height());
    toolWidget->raise();
    // Must follow the row's move, as mapTo reads the button's position through it. The badge is
    // raised last to stay above the row.
    downloadBadge->move(downloadBtn->mapTo(this, QPoint(15, -2)));
    downloadBadge->raise();
}

void ImCloudDiskTabWidget::onDownloadCountChanged(int count)
{
    downloadBadge->setNumber(count);
}

void ImCloudDiskTabWidget::imCloudDonloadWidgetHideSlot()
{
    // setChecked emits toggled but not clicked, so unchecking here does not open the bubble again.
    if (downloadBtn->isChecked())
        downloadBtn->setChecked(false);
}

void ImCloudDiskTabWidget::downloadFinishNotice(QString text)
{
    SimpleMessagePopup::popupSimpleMessage(text, this);
}

void ImCloudDiskTabWidget::downloadBtnClickSlot()
{
    // Subtracting (206, -14) goes left and down: a button at (800, 16) puts the bubble at (594,
    // 30) in page coordinates, which are then mapped to the screen.
    const QPoint pos = downloadBtn->mapTo(this, QPoint(0, 0)) - QPoint(206, -14);
    downloadWidget->move(mapToGlobal(pos));
    downloadWidget->show();
}

void ImCloudDiskTabWidget::reloadBtnClickSlot()
{
    reloadBtn->setEnabled(false);
    // With the page as context object the timer is dropped if the page is destroyed before the
    // rest is over.
    QTimer::singleShot(reloadRestMs, this, [this] { reloadBtn->setEnabled(true); });
    if (ImCloudDiskWidget *disk = currentDisk()) {
        disk->reloadCloudDisk();
        disk->startLoading();
    }
}

void ImCloudDiskTabWidget::lessonCloudBtnClickSlot()
{
    // A click has already toggled the checkable button, so clicking the active tab would switch it
    // off; setting both states keeps exactly one checked. The disk is refreshed even if it was
    // already shown.
    lessonCloudBtn->setChecked(true);
    myCloudBtn->setChecked(false);
    stackedWidget->setCurrentIndex(0);
    refreshWebpage();
}

void ImCloudDiskTabWidget::myCloudBtnClickSlot()
{
    myCloudBtn->setChecked(true);
    lessonCloudBtn->setChecked(false);
    stackedWidget->setCurrentIndex(1);
    refreshWebpage();
}

void ImCloudDiskTabWidget::addDownloadFile(QString fileId, QString url, QString fileName,
                                           QString iconBase64Data)
{
    Q_UNUSED(fileId)
    VunSettings *settings = VunSettings::instance();
    const QString folder = settings->getSaveAsFilesPath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    const QString name = safeFileName(fileName);
    const QString candidate = VunUtils::handleSameFileName(folder + "/" + name);
    // Only the part after the last dot: "a.tar.gz" gives "gz" and the filter "*.gz". A name
    // without a dot gets "*".
    const QString suffix = QFileInfo(name).suffix();
    const QString filter = tr("%1 Files").arg(suffix)
        + (suffix.isEmpty() ? QString(" (*)") : QString(" (*.%1)").arg(suffix)) + ";;"
        + tr("All Files") + " (*)";

    // The dialog runs an event loop in which the page can be deleted, so no member may be touched
    // before the guard is checked.
    QPointer<ImCloudDiskTabWidget> self(this);
    const SaveFileChooser &chooser = saveFileChooser();
    QString chosen = chooser ? chooser(this, tr("Save File"), candidate, filter)
                             : runSaveDialog(this, tr("Save File"), candidate, filter);
    if (!self)
        return; // the page went away while the dialog ran
    if (chosen.isEmpty())
        return;
    settings->setSaveAsFilesPath(chosen);
    bool appended = false;
    // Keeps the offered file's type: "report.txt" chosen for a "pdf" file becomes
    // "report.txt.pdf". A file without a suffix leaves the choice as it is.
    if (!suffix.isEmpty() && QFileInfo(chosen).suffix() != suffix) {
        chosen += "." + suffix;
        appended = true;
    }
    // The dialog asked before overwriting what the user chose, not the name with the suffix
    // added; and a file a queued row still writes does not exist yet.
    if ((appended && QFileInfo::exists(chosen)) || downloadWidget->isQueuedTarget(chosen))
        chosen = freeTarget(chosen);
    downloadWidget->addDownloadFile(url, chosen, iconBase64Data);
}

QString ImCloudDiskTabWidget::freeTarget(const QString &path) const
{
    // exists() follows links and is false for one whose target is gone, so isSymLink() is needed
    // to count such a link as taken.
    auto used = [this](const QString &candidate) {
        const QFileInfo info(candidate);
        return info.exists() || info.isSymLink() || downloadWidget->isQueuedTarget(candidate);
    };
    if (!used(path))
        return path;
    // Numbered as VunUtils::handleSameFileName numbers: "name(1).ext", "name(2).ext", ...
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A dot at position 0 starts a hidden name and no suffix: ".profile" becomes ".profile(1)",
    // while "a.tar.gz" becomes "a.tar(1).gz".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // No upper bound is needed: the names taken are finite, so the count reaches a free one.
    for (int n = 1;; ++n) {
        const QString candidate
            = QDir(info.path()).filePath(stem + QString("(%1)").arg(n) + suffix);
        if (!used(candidate))
            return candidate;
    }
}
