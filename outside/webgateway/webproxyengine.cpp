#include "journal.h"
#include "webgateway.h"

namespace VunEngine {

WebProxyEngine::WebProxyEngine(QObject *owner)
    : QObject(owner)
{
}

WebProxyEngine *WebProxyEngine::createInstance(QObject *owner)
{
    Journal::record("WebProxyEngine.createInstance",
                    { owner ? QString::fromLatin1(owner->metaObject()->className()) : QString() });
    return new WebProxyEngine(owner);
}

} // namespace VunEngine
