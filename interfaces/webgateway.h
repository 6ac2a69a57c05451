#pragma once
// webgateway: the web gateway engine, one per window that talks to the service's web
// interfaces. The owner passed to createInstance owns the engine.

#include <QObject>

namespace VunEngine {

class WebProxyEngine : public QObject
{
    Q_OBJECT

public:
    static WebProxyEngine *createInstance(QObject *owner);

private:
    explicit WebProxyEngine(QObject *owner);
};

} // namespace VunEngine
