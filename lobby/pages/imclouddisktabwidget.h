#pragma once
// The cloud-disk page (page 1 of the main window): the company and the personal disk as web
// pages in a stack, switched by two tab buttons; a download button with a badge counting the
// queued files, which opens the download bubble; a reload button. Downloads asked for by a
// page go through the save dialog into the bubble's queue; shares ask for recipients and
// hand cloud-file messages to the chat engine. Children are owned through Qt parenthood.
// GUI thread.
//
// The save dialog is a seam: setSaveFileChooser replaces it (tests answer it); without one,
// a modal QFileDialog runs.

#include "enginecore/coreengine.h"
#include "sharedengine.h"

#include <QList>
#include <QWidget>
#include <functional>

class ImCloudDiskWidget;
class ImCloudDownloadWidget;
class NumberLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

class ImCloudDiskTabWidget : public QWidget
{
    Q_OBJECT

public:
    // How long the reload button rests after a click.
    static constexpr int kReloadRestMs = 2000;

    explicit ImCloudDiskTabWidget(QWidget *parent = nullptr);

    // Tests check the rest with a shorter one; the product keeps kReloadRestMs.
    void setReloadRest(int ms) { reloadRestMs = ms; }

    // Gives the file chosen in a save dialog, empty when cancelled.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &caption,
                                                  const QString &startPath, const QString &filter)>;
    // An empty chooser restores the file dialog.
    static void setSaveFileChooser(SaveFileChooser chooser);

    bool isClusterMuted(const VunEngine::ClusterID &id);

    QStackedWidget *stack() const { return stackedWidget; }
    ImCloudDiskWidget *diskWidget(int index) const;
    ImCloudDownloadWidget *downloadBubble() const { return downloadWidget; }
    NumberLabel *badge() const { return downloadBadge; }

public slots:
    void loadCloudDisk();
    void refreshWebpage();
    void refreshCloudDisk(CLOUD_DISK_TYPE type);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void reloadCloudDisk();
    void addDownloadFile(QString fileId, QString url, QString fileName, QString iconBase64Data);
    void shareFile(QString data);
    void onDownloadCountChanged(int count);
    void imCloudDonloadWidgetHideSlot();
    void downloadFinishNotice(QString text);
    void downloadBtnClickSlot();
    void reloadBtnClickSlot();
    void lessonCloudBtnClickSlot();
    void myCloudBtnClickSlot();

private:
    void placeToolWidget();
    ImCloudDiskWidget *currentDisk() const;
    // A path that neither an existing file nor a queued row uses.
    QString freeTarget(const QString &path) const;

    QWidget *navigationWidget;
    QWidget *toolWidget;
    bool toolWidgetSized = false; // laid out on the page's first resize
    QStackedWidget *stackedWidget;
    QPushButton *lessonCloudBtn;
    QPushButton *myCloudBtn;
    QList<CLOUD_DISK_TYPE> types;
    QToolButton *downloadBtn;
    QPushButton *reloadBtn;
    int reloadRestMs = kReloadRestMs;
    NumberLabel *downloadBadge;
    ImCloudDownloadWidget *downloadWidget;
};
