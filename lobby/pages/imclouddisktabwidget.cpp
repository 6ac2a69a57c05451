#include "imclouddisktabwidget.h"

#include <QLabel>
#include <QVBoxLayout>

ImCloudDiskTabWidget::ImCloudDiskTabWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("ImCloudDiskTabWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#ImCloudDiskTabWidget{background:#FFFFFF;}"
                  "QLabel#pageTitle{color:#202020;font-size:20px;font-weight:bold;}"
                  "QLabel#pageText{color:#808080;font-size:13px;}");
    auto *title = new QLabel(tr("Cloud Disk"), this);
    title->setObjectName("pageTitle");
    auto *text = new QLabel(tr("Your personal and company files."), this);
    text->setObjectName("pageText");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 80, 40, 40);
    layout->setSpacing(12);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void ImCloudDiskTabWidget::loadCloudDisk()
{
    // The disks' web pages come with the cloud-disk page itself.
}
