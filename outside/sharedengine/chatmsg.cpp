/*
 * Stores named values in a message's extra text as one JSON object, parsing the text again for
 * each read and write.
 */
#include "sharedengine.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace VunEngine {

namespace {

QJsonObject objectOf(const QString &extra)
{
    // Text that holds no JSON object gives an empty one, so reads return their default.
    return QJsonDocument::fromJson(extra.toUtf8()).object();
}

} // namespace

QVariant ChatMsg::decodeFromExtra(const QString &key, const QVariant &defaultValue) const
{
    const QJsonObject object = objectOf(m_extra);
    if (!object.contains(key))
        return defaultValue;
    return object.value(key).toVariant();
}

void ChatMsg::encodeToExtra(const QString &key, const QVariant &value)
{
    QJsonObject object = objectOf(m_extra);
    object.insert(key, QJsonValue::fromVariant(value));
    m_extra = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace VunEngine
