#pragma once
// Unpacks an update package (a 7z archive, also a split volume set) into a folder through the
// Lib7z facade. Reports only by its result and the run log; no exception leaves it.

#include <QObject>
#include <QString>

class Q7z : public QObject
{
    Q_OBJECT

public:
    // True when every item of the archive was extracted under targetDir. False when the
    // archive is missing, cannot be opened or listed, or an item cannot be extracted (also an
    // item that would leave targetDir). Files of an earlier extraction are replaced.
    static bool uncompress(const QString &archivePath, const QString &targetDir);
};
