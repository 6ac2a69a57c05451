#pragma once
// sharedengine: the service's common engine and the chat-target record shared by the other
// engines.

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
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

private:
    ClusterID m_id;
    QString m_name;
    QSharedPointer<ClusterUserConfig> m_config;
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
