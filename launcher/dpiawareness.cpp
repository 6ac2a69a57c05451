#include "dpiawareness.h"

#include "platform.h"

QString applyDpiAwareness()
{
    // The platform layer stands for Windows 8.1 and later, where SHCore has the call; the
    // older user32 call is not tried.
    switch (Platform::setProcessDpiAwareness(0)) {
    case Platform::DpiCallResult::Missing:
        return QStringLiteral("SHCore: SetProcessDpiAwareness is null");
    case Platform::DpiCallResult::Failed:
        return QStringLiteral("SHCore: call SetProcessDpiAwareness failed");
    case Platform::DpiCallResult::Succeeded:
        break;
    }
    return QStringLiteral("SHCore: call SetProcessDpiAwareness success");
}
