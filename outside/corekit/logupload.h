#pragma once
// One run of the diagnostics upload: the crash dumps or the log files, one POST each, one
// after the other, on the creating thread's event loop. Holds the kind's lock file in the
// temporary folder from start() until it deletes itself at the end.

#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class LogUpload : public QObject
{
    Q_OBJECT

public:
    enum Kind { Dumps, Logs };

    LogUpload(Kind kind, const QUrl &url);
    ~LogUpload() override;

    void setFields(quint64 uid, const QString &account, const QString &extra, int flags);
    // False when the lock is held elsewhere or nothing is to be sent; the object is then
    // deleted at once. True: it deletes itself when the last item is done.
    bool start();

private:
    struct Item
    {
        QList<QFileInfo> files; // sent together
        bool removeWhenSent;
    };

    QList<Item> collect() const;
    void sendNext();
    void onReplyFinished(QNetworkReply *reply);

    Kind m_kind;
    QUrl m_url;
    quint64 m_uid = 0;
    QString m_account;
    QString m_extra;
    int m_flags = 0;
    std::unique_ptr<QLockFile> m_lock;
    QNetworkAccessManager *m_manager = nullptr;
    QList<Item> m_items;
};
