#pragma once
// sharedengine: the service's common engine and the chat-target record shared by the other
// engines.

#include <QMetaType>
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

class CommonEngine
{
public:
    // Prepares the common engine for the signed-in user. Any thread.
    static void init();
    static bool isInitialized();
};

} // namespace VunEngine

Q_DECLARE_METATYPE(VunEngine::ClusterID)
