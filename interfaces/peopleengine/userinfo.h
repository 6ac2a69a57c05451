#pragma once
// peopleengine: a person's record as the contacts engine knows it.

#include <QString>
#include <QtGlobal>

namespace VunEngine {

class UserInfo
{
public:
    UserInfo(quint64 uid, const QString &name)
        : m_uid(uid)
        , m_name(name)
    {
    }

    quint64 uid() const { return m_uid; }
    // The name shown for the person.
    QString displayName() const { return m_name; }

private:
    quint64 m_uid;
    QString m_name;
};

} // namespace VunEngine
