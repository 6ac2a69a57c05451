#pragma once
// The cloud-disk page (page 1 of the main window) with the personal and company disks.

#include <QWidget>

class ImCloudDiskTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImCloudDiskTabWidget(QWidget *parent = nullptr);

    // Loads the disks' pages; called whenever the page becomes the visible one.
    void loadCloudDisk();
};
