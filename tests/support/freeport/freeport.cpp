#include "freeport.h"

#include <QTcpServer>

quint16 freePort()
{
    // The system picks the port; it stays free once the probe closes, barring a race with
    // another program, which the server's own start then reports.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}
