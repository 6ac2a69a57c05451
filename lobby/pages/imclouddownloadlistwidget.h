#pragma once
// The cloud download queue: rows in a scroll area, the newest on top. At most the three
// oldest rows download at once; the others wait in arrival order. Every change ends in
// checkDownload(), which starts waiting rows and reports the row count. The queue's layout
// holds the rows (owned through their parent, the content widget) and one stretch that stays
// last for good. GUI thread.

#include <QString>
#include <QWidget>

class ImCloudDownloadListItem;
class QScrollArea;
class QVBoxLayout;

class ImCloudDownloadListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImCloudDownloadListWidget(QWidget *parent = nullptr);

    void addDownloadFile(const QString &url, const QString &path, const QString &iconBase64Data);
    int downloadCount() const;
    // Whether a row in the queue writes the file `path`.
    bool isQueuedTarget(const QString &path) const;

signals:
    void downloadCountChange(int count);
    void downloadFinishNotice(QString text);

private slots:
    void deleteItemSlot(ImCloudDownloadListItem *item);
    void checkDownload();

private:
    QVBoxLayout *listLayout;
    QScrollArea *scrollArea;
};
