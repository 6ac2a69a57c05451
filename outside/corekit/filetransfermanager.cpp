/*
 * Hands out one shared FileTransferManager, built on demand by the lambda given to
 * StandInSingleton, and releases it there too.
 */
#include "corekit/filetransfermanager.h"

#include "standinsingleton.h"

FileTransferManager *FileTransferManager::instance()
{
    return StandInSingleton<FileTransferManager>::instance([] { return new FileTransferManager; });
}

void FileTransferManager::release()
{
    StandInSingleton<FileTransferManager>::release("FileTransferManager.release");
}
