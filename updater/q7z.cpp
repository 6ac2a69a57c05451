#include "q7z.h"

#include "lib7z.h"

#include <QFile>
#include <QtDebug>
#include <exception>

bool Q7z::uncompress(const QString &archivePath, const QString &targetDir)
{
    qDebug() << "===uncommpressing===" << archivePath << targetDir;
    if (!QFile::exists(archivePath))
        return false;

    QFile archive(archivePath);
    bool extracted = false;
    // The facade throws for an archive it cannot open or list; to the caller that is a damaged
    // package like any other, so nothing may escape from here.
    try {
        Lib7z::init();
        archive.open(QIODevice::ReadOnly);
        extracted = Lib7z::extractArchive(&archive, targetDir);
    } catch (const Lib7z::SevenZipException &error) {
        qWarning() << "archive error:" << error.message();
    } catch (const std::exception &error) {
        qWarning() << "archive error:" << error.what();
    } catch (...) {
        qWarning() << "archive error";
    }

    if (extracted)
        qDebug() << "===uncommpress success===" << archivePath << targetDir;
    else
        qDebug() << "===uncommpress faild===" << archivePath << targetDir;
    archive.close();
    return extracted;
}
