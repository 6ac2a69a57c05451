#pragma once
// The core engine: the signed-in user, the server's addresses and time, and requests whose
// answers arrive later as signals. One instance per process (instance/release), created on
// the GUI thread; getters and requests may be called from any thread, signals are emitted
// on the engine's thread.
//
// This build has no server: the engine answers from offline demo data, queued as a server
// would, and tests drive it through CoreEngineControl.

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

// The cloud disks. The type is fixed: the values come from the server, and one that names
// no disk must still be a value of the type.
enum CLOUD_DISK_TYPE : int { CLOUD_DISK_PERSONAL = 1, CLOUD_DISK_COMPANY = 2 };
Q_DECLARE_METATYPE(CLOUD_DISK_TYPE)

namespace VunEngine {

struct CoreEngineState;

class CoreEngine : public QObject
{
    Q_OBJECT

public:
    static CoreEngine *instance();
    static void release();

    quint64 getUid() const;
    QString getNickname() const;
    QString getAccount() const;
    // The name shown for the user: the nickname, or the account without one.
    QString getDisplayName() const;
    // Opaque text the diagnostics upload passes on for the user.
    QString getUploadExtra() const;
    bool isKickout() const;
    bool isCourseOnlyMode() const;
    bool getHaveNewVersionFlag() const;
    void setHaveNewVersionFlag(bool on); // emits signalHaveNewVersionFlagChange on a change

    // The profile: signature, gender (0 unknown, 1 male, 2 female), birthday, whether the
    // location is public, location.
    QString getProfileText() const;
    int getProfileFlag() const;
    QDate getProfileDate() const;
    int getProfileSecondFlag() const;
    QString getProfileSecondText() const;

    // The server's base address, without a trailing slash (setting "serverUrl").
    QString getServerUrl() const;
    QDateTime getServerTime() const;
    // The address of a cloud disk's web page for a web view's loadHtml:
    // getServerUrl() + "/clouddisk/index.html?type=<type>".
    QString getCloudDiskPage(CLOUD_DISK_TYPE type, quint64 folderId = 0, int options = 0) const;

    // Tell the server the client is ready; answered by signalUserInfoGet and
    // signalUserAvatarGet.
    bool requestLoginReady();
    bool requestFollowUpData();
    // Answered by finishGetUpgradeInfo.
    void requestUpgradeInfo();
    // Answered by signalUserInfoSet (0 for success), then signalUserInfoGet.
    void setUserInfo(const QString &nickname, const QString &profileText, int profileFlag,
                     const QString &profileDate, int profileSecondFlag,
                     const QString &profileSecondText);
    // The address of an avatar the web gateway has stored; notifyAvatarUploaded makes it
    // the user's avatar (signalUserAvatarGet follows).
    void setUploadedAvatar(const QString &text);
    void notifyAvatarUploaded();

signals:
    void finishGetUpgradeInfo(qulonglong RespCode, QString versionNeed, QString compatibleVersion,
                              QString downloadLink);
    void signalUserInfoSet(uint code);
    void signalUserAvatarGet();
    void signalUserInfoGet();
    void signalUidChanged(quint64 uid);
    void signalKickout();
    void signalBasicBreakdown();
    void signalBasicReconnected();
    void signalHaveNewVersionFlagChange();
    void signalRefreshCloudDisk(CLOUD_DISK_TYPE type);

private:
    friend class CoreEngineControl;
    CoreEngine();
    ~CoreEngine() override;

    // Runs `f` later on the engine's thread, as an answer from the server would arrive.
    template<typename F> void answer(F f)
    {
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }

    CoreEngineState *d;
};

} // namespace VunEngine
