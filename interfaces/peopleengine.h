#pragma once
// peopleengine: the contacts engine. A singleton living on the application's thread; init
// and requestData may be called from any thread.
//
// requestCreateCluster stands for the server's round trip: createClusterFinished follows,
// queued, with the new cluster's id.

#include "sharedengine.h"

#include <QObject>

namespace VunEngine {

class ContactsEngine : public QObject
{
    Q_OBJECT

public:
    static ContactsEngine *instance();
    static void release();

    void init();
    void requestData();
    void requestCreateCluster(const ClusterID &id);

signals:
    void createClusterFinished(VunEngine::ClusterID id);

private:
    ContactsEngine();
};

} // namespace VunEngine
