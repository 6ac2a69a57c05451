#pragma once
// Keeps the local copies of the classroom's award animations up to date: fetches the
// service's award list, downloads the switched-on animations of the interface language
// that are missing or out of date into the server data folder, and remembers the list's
// update time in "ClientAwards" there once every one of them is saved. start() begins; the
// object deletes itself only when all of its downloads are saved, otherwise it stays idle
// under its parent.

#include <QMap>
#include <QObject>
#include <QString>

class DownloadAwardFile : public QObject
{
    Q_OBJECT

public:
    explicit DownloadAwardFile(QObject *parent = nullptr);

    void start();

    // "%1/awardAnimation_%2_%3.gif" in `folder` for an award type and a BCP 47 name.
    static QString animationFile(const QString &folder, const QString &type, const QString &bcp47);

public slots:
    void onJsonDownloaded(QByteArray data);
    // `file` is the animation file that has been put in place.
    void onGifDownloaded(QString file);
    void onAllFileSaved();

private:
    void downloadGif(const QString &address, const QString &file);

    // Target file of each started download -> saved. Keyed by file, not address, so that
    // two entries can never leave one file unaccounted for.
    QMap<QString, bool> m_pending;
    int m_savedCount = 0;
    QString m_cacheFile;
    qint64 m_updateTime = 0;
};
