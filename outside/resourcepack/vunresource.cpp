#include "resourcepack.h"

#include <QtGlobal>

// Outside any namespace: the registration functions rcc generates are global.
static void initResources()
{
    Q_INIT_RESOURCE(resourcepack);
}

static void cleanupResources()
{
    Q_CLEANUP_RESOURCE(resourcepack);
}

VunResource::VunResource()
{
    initResources();
}

VunResource::~VunResource()
{
    cleanupResources();
}
