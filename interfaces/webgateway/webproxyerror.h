#pragma once
// webgateway: the user-facing texts of failed web gateway answers.

#include <QCoreApplication>
#include <QString>

namespace VunEngine {

class WebProxyError
{
    Q_DECLARE_TR_FUNCTIONS(WebProxyError)

public:
    // The text for a transport or HTTP failure; `defaultText` for one without a text of its
    // own (and for 0).
    static QString networkErrorToString(int networkError, const QString &defaultText);
    // The text for a failed homework image upload: the network's text when networkError is
    // not 0, else the server's errorNo.
    static QString convertUploadHomeworkImageError(int networkError, int errorNo);
    // A refused profile photo upload (`code` the transport's, `status` the service's).
    static QString convertSetUserAvatarError(int code, int status);
    // A refused change of the default institution.
    static QString convertGetSetDefaultSchoolError(int networkError, int code);
};

} // namespace VunEngine
