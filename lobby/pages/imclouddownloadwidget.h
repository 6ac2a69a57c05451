#pragma once
// The cloud download bubble: a frameless pop-up of 340 x 400 inside a 15-pixel painted
// shadow, holding the download queue. A press in the shadow margin closes it; hiding it
// reports hideBubbleSignal(). The page that owns it moves and shows it. GUI thread.

#include <QString>
#include <QWidget>

class ImCloudDownloadListWidget;

class ImCloudDownloadWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImCloudDownloadWidget(QWidget *parent = nullptr);

    void addDownloadFile(const QString &url, const QString &path, const QString &iconBase64Data);
    int downloadCount() const;
    // Whether a row in the queue writes the file `path`.
    bool isQueuedTarget(const QString &path) const;

signals:
    void downloadCountChange(int count);
    void hideBubbleSignal();
    void downloadFinishNotice(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ImCloudDownloadListWidget *listWidget;
};
