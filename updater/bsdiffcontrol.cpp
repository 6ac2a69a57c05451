#include "bsdiffcontrol.h"

#include "bspatch.h"
#include "containedpath.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

bool BsdiffControl::patchFiles(const QString &installPath, const QString &newDir,
                               const QString &patchDir, const QMap<QString, PatchEntry> &entries)
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QString &path = it.key();
        const PatchEntry &entry = it.value();
        // The paths come from the update description: one that leaves its folder would make
        // the patcher read, write or delete files outside the installation and the package.
        if (!ContainedPath::staysInside(installPath, path)
            || !ContainedPath::staysInside(newDir, path)
            || !ContainedPath::staysInside(patchDir, entry.filePatch)) {
            qDebug() << "patch entry outside its folder" << path << entry.filePatch;
            return false;
        }
        const QString installedFile = installPath + QLatin1Char('/') + path;
        const QString newFile = newDir + QLatin1Char('/') + path;
        const QString patchFile = patchDir + QLatin1Char('/') + entry.filePatch;

        if (QFile::exists(newFile) && Utils::fileMd5(newFile) == entry.newFileMd5)
            continue;
        if (!QFile::exists(installedFile)) {
            qDebug() << QStringLiteral("Missing %1").arg(installedFile);
            return false;
        }
        const QByteArray installedMd5 = Utils::fileMd5(installedFile);
        if (installedMd5 == entry.newFileMd5) {
            // The folder is copied over the installation: a file of another content left at
            // this place would replace the current one with what the update does not hold.
            if (QFileInfo::exists(newFile) && !QFile::remove(newFile)) {
                qDebug() << QStringLiteral("stale %1 cannot be removed").arg(newFile);
                return false;
            }
            continue;
        }
        if (installedMd5 != entry.oldFileMd5) {
            qDebug() << QStringLiteral("%1  md5 is not match,file md5 %2,json md5 %3")
                            .arg(installedFile, QString::fromLatin1(installedMd5),
                                 QString::fromLatin1(entry.oldFileMd5));
            return false;
        }

        // The package need not carry the folder of a file it only patches.
        QDir().mkpath(QFileInfo(newFile).path());
        if (bspatch(installedFile.toUtf8().constData(), newFile.toUtf8().constData(),
                    patchFile.toUtf8().constData())
            != 0) {
            qDebug() << QStringLiteral("Faile to patch %1").arg(installedFile);
            return false;
        }
        const QByteArray patchedMd5 = Utils::fileMd5(newFile);
        if (patchedMd5 != entry.newFileMd5) {
            qDebug() << QStringLiteral("Patch ok,but out file %1 md5 is not match,error md5 is %2")
                            .arg(newFile, QString::fromLatin1(patchedMd5));
            return false;
        }
        QFile::remove(patchFile);
        // The patched file takes the installed one's place and keeps its permissions: a
        // program patched into a file the patcher created plainly would no longer start.
        QFile::Permissions permissions = QFile::permissions(installedFile);
        if (entry.exec)
            permissions |= QFileDevice::ExeOwner | QFileDevice::ExeOther;
        if (!QFile::setPermissions(newFile, permissions)) {
            qDebug() << QStringLiteral("set exec permissions error of %1").arg(newFile);
            return false;
        }
    }
    return true;
}
