/*
 * Turns avatar and default-school results into translated messages. The first argument decides
 * when it isn't 0; the second is looked at only after that, and values without a case get a
 * general text.
 */
#include "webgateway/webproxyerror.h"

QString WebProxyError::convertSetUserAvatarError(int code, int status)
{
    if (code != 0)
        return tr("Network error, please try again later");
    if (status == 2)
        return tr("The picture is too large");
    if (status == 3)
        return tr("The picture format is not supported");
    return tr("Failed to set profile photo");
}

QString WebProxyError::convertGetSetDefaultSchoolError(int networkError, int code)
{
    if (networkError != 0)
        return tr("Network error, please try again later");
    if (code == 2)
        return tr("You are no longer a member of this institution");
    return tr("Failed to set the default institution");
}
