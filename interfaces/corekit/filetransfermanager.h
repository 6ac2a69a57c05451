#pragma once
// The chats' file transfers (sending and receiving files). One instance per process;
// instance() and release() are safe from any thread. release() ends running transfers.

#include <QObject>

class FileTransferManager : public QObject
{
    Q_OBJECT

public:
    static FileTransferManager *instance();
    static void release();

private:
    FileTransferManager() = default;
};
