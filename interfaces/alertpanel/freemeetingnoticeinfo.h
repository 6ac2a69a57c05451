#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A trial meeting the user is invited to.
struct FreeMeetingNoticeInfo
{
    quint64 meetingId = 0;
    QString title;
    QString hostName;
    QDateTime startTime;
};

Q_DECLARE_METATYPE(FreeMeetingNoticeInfo)
