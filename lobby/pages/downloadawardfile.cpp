#include "downloadawardfile.h"

DownloadAwardFile::DownloadAwardFile(QObject *parent)
    : QObject(parent)
{
}

void DownloadAwardFile::start()
{
    // The award list and its animations come with the award download itself; until then
    // there is nothing to fetch and the download is done at once.
    deleteLater();
}
