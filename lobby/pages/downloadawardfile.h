#pragma once
// Fetches the award animations into the server data folder. start() begins; the object
// deletes itself when done.

#include <QObject>

class DownloadAwardFile : public QObject
{
    Q_OBJECT

public:
    explicit DownloadAwardFile(QObject *parent = nullptr);

    void start();
};
