#pragma once
// One row of the cloud download queue: the file-type icon, the file's name, a progress bar,
// the bytes done and total, the speed and an abort button, over one FileDownloader that the
// row owns. A row waits until the queue starts it; finished, failed and aborted rows ask the
// queue to remove them (deleteItem), finished and failed ones with a one-line notice.
// Created without a parent; the queue's layout re-parents it. GUI thread.

#include <QString>
#include <QWidget>

class FileDownloader;
class QLabel;
class QProgressBar;
class QPushButton;

class ImCloudDownloadListItem : public QWidget
{
    Q_OBJECT

public:
    explicit ImCloudDownloadListItem(QWidget *parent = nullptr);

    // The transfer of `url` into the file `path`; iconBase64Data is not used.
    void setDownloadFile(const QString &url, const QString &path, const QString &iconBase64Data);
    void startDownload();
    bool isStarted() const { return started; }
    // The file the row writes.
    QString filePath() const { return path; }

signals:
    void deleteItem(ImCloudDownloadListItem *item);
    void downloadFinishNotice(QString text);

private slots:
    void abortDownload();
    void setDownloadProgress(qlonglong received, qlonglong total);
    void setDownloadSpeed(qlonglong bytes, qlonglong elapsedMs);
    void onDownloadFinish();
    void onDonloadError(int code, QString text);

private:
    QString formatSize(qint64 size) const;
    QString fileTypeIcon(const QString &suffix) const;

    QLabel *iconLabel;
    QLabel *fileNameLabel;
    QLabel *sizesLabel;
    QLabel *speedLabel;
    QPushButton *abortBtn;
    QProgressBar *progressBar;
    FileDownloader *downloader;
    QString fileName;
    bool started = false;
    bool aborted = false;
    QString path;
};
