#pragma once
// commandhub: the results of the client's system test, posted to the service. Static
// calls, any thread.

#include <QString>

class SystemTestingResult
{
public:
    static void writeNetworkDelay(const QString &text);
    static void writeFrameLossRate(const QString &text);
    // Posts what has been written so far.
    static void postSystemInfo();
    static QString networkDelay();
    static QString frameLossRate();
};
