/*
 * Keeps the cloud download rows and decides which of them run. The layout itself is the queue: a
 * new row goes in at index 0, so a higher index means an older row and no second list has to be
 * kept in step. A row's deleteItem signal leads to its removal, which brings the next waiting row
 * into the range that may run.
 */
#include "imclouddownloadlistwidget.h"

#include "imclouddownloadlistitem.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kParallelDownloads = 3;
}

ImCloudDownloadListWidget::ImCloudDownloadListWidget(QWidget *parent)
    : QWidget(parent)
    , listLayout(new QVBoxLayout)
    , scrollArea(new QScrollArea(this))
{
    QFile qss(":/im/qss/ImCloudDownload/imclouddownloadlistwidget.qss");
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    setObjectName("imCloudDownloadListWidget");

    auto *content = new QWidget;
    content->setObjectName("scrollAreaWidget");
    listLayout->setContentsMargins(0, 8, 0, 8);
    listLayout->setSpacing(13);
    listLayout->setAlignment(Qt::AlignHCenter);
    // The layout goes onto the content widget before setWidget() takes that widget; Qt asks for
    // this order, or the content may not show.
    content->setLayout(listLayout);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(content);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    outer->addWidget(scrollArea);
}

void ImCloudDownloadListWidget::addDownloadFile(const QString &url, const QString &path,
                                                const QString &iconBase64Data)
{
    auto *item = new ImCloudDownloadListItem;
    item->setDownloadFile(url, path, iconBase64Data);
    connect(item, &ImCloudDownloadListItem::deleteItem, this,
            &ImCloudDownloadListWidget::deleteItemSlot);
    connect(item, &ImCloudDownloadListItem::downloadFinishNotice, this,
            &ImCloudDownloadListWidget::downloadFinishNotice);
    // True only for the first row ever added: once the last row has left, count() is still 1, so
    // no second stretch appears.
    if (listLayout->count() == 0)
        listLayout->addStretch();
    listLayout->insertWidget(0, item);
    listLayout->update();
    checkDownload();
}

int ImCloudDownloadListWidget::downloadCount() const
{
    // Before the first row count() is 0 and the difference is -1, which is reported as 0.
    const int rows = listLayout->count() - 1;
    return rows > 0 ? rows : 0;
}

bool ImCloudDownloadListWidget::isQueuedTarget(const QString &path) const
{
    // cleanPath() works on the text alone: "a/./b.txt" and "a//b.txt" both become "a/b.txt", while
    // letter case still counts.
    const QString wanted = QDir::cleanPath(path);
    for (int i = 0; i < listLayout->count(); ++i) {
        // The stretch has no widget, so the cast gives null and it is skipped.
        auto *item = qobject_cast<ImCloudDownloadListItem *>(listLayout->itemAt(i)->widget());
        if (item && QDir::cleanPath(item->filePath()) == wanted)
            return true;
    }
    return false;
}

void ImCloudDownloadListWidget::deleteItemSlot(ImCloudDownloadListItem *item)
{
    if (!item)
        return;
    const int index = listLayout->indexOf(item);
    QLayoutItem *layoutItem = index >= 0 ? listLayout->takeAt(index) : nullptr;
    listLayout->removeWidget(item);
    if (layoutItem)
        listLayout->removeItem(layoutItem);
    item->setParent(nullptr);
    // The row is the sender of the signal that leads here, so it must outlive this call. The
    // layout item from takeAt() belongs to the caller and can go at once.
    item->deleteLater();
    delete layoutItem;
    listLayout->update();
    checkDownload();
}

void ImCloudDownloadListWidget::checkDownload()
{
    // The stretch is last; the rows just above it are the oldest.
    const int stretch = listLayout->count() - 1;
    // With five rows count() is 6 and the stretch is at 5, so rows 4, 3 and 2 may run. When row 3
    // leaves, the former row 1 comes into range and starts; rows already started are passed over.
    for (int i = stretch - 1; i >= 0 && i >= stretch - kParallelDownloads; --i) {
        auto *item = qobject_cast<ImCloudDownloadListItem *>(listLayout->itemAt(i)->widget());
        if (item && !item->isStarted())
            item->startDownload();
    }
    emit downloadCountChange(downloadCount());
}
