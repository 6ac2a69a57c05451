#pragma once
// webgateway: the user-facing texts of failed web gateway answers.

#include <QCoreApplication>
#include <QString>

class WebProxyError
{
    Q_DECLARE_TR_FUNCTIONS(WebProxyError)

public:
    // A refused profile photo upload (`code` the transport's, `status` the service's).
    static QString convertSetUserAvatarError(int code, int status);
    // A refused change of the default institution.
    static QString convertGetSetDefaultSchoolError(int networkError, int code);
};
