#pragma once
// sharedengine: the service's common engine and the chat-target record shared by the other
// engines.

#include <QMetaType>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace VunEngine {

// A chat target: a number and its kind (1 a person, 99 a record looked up by its number,
// 0 a group).
struct ClusterID
{
    quint64 id = 0;
    int type = 0;

    ClusterID() = default;
    ClusterID(quint64 id, int type)
        : id(id)
        , type(type)
    {
    }
    bool operator==(const ClusterID &other) const { return id == other.id && type == other.type; }
    bool operator!=(const ClusterID &other) const { return !(*this == other); }
    QString toString() const;
};

// The user's own choices for one chat.
class ClusterUserConfig
{
public:
    // Whether the user muted the chat (no alerts for its messages).
    bool isMsgFree() const { return m_msgFree; }
    void setMsgFree(bool on) { m_msgFree = on; }

private:
    bool m_msgFree = false;
};

// The record of a chat target: a person or a group. userConfig() is null while the user has
// made no choices for it.
class ClusterInfo
{
public:
    ClusterInfo(const ClusterID &id, const QString &name,
                const QSharedPointer<ClusterUserConfig> &config = {})
        : m_id(id)
        , m_name(name)
        , m_config(config)
    {
    }
    ClusterID id() const { return m_id; }
    QString name() const { return m_name; }
    QSharedPointer<ClusterUserConfig> userConfig() const { return m_config; }
    // Whether the member `uid` may not post in this chat (a group's mute).
    bool isMute(quint64 uid) const { return m_muted.contains(uid); }
    void setMute(quint64 uid, bool muted)
    {
        if (muted)
            m_muted.insert(uid);
        else
            m_muted.remove(uid);
    }

private:
    ClusterID m_id;
    QString m_name;
    QSharedPointer<ClusterUserConfig> m_config;
    QSet<quint64> m_muted;
};

// A chat message as the engines pass it around. Its extra is a JSON object kept as compact
// JSON text; values are read and written by key.
class ChatMsg
{
public:
    ChatMsg() = default;

    // The value under `key`, `defaultValue` when the extra has none.
    QVariant decodeFromExtra(const QString &key, const QVariant &defaultValue) const;
    void encodeToExtra(const QString &key, const QVariant &value);
    QString extra() const { return m_extra; }

private:
    QString m_extra;
};

class CommonEngine
{
public:
    // Prepares the common engine for the signed-in user. Any thread.
    static void init();
    static bool isInitialized();
};

} // namespace VunEngine

Q_DECLARE_METATYPE(VunEngine::ClusterID)
