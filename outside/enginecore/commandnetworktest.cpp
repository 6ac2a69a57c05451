#include "enginecore/commandnetworktest.h"

#include "enginecore/coreenginecontrol.h"
#include "journal.h"

#include <QTimer>

namespace {

constexpr int kReportIntervalMs = 1000;

} // namespace

CommandNetworkTest::CommandNetworkTest(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    Journal::record(QStringLiteral("CommandNetworkTest.start"));
    // Offline there is no server to probe: each report gives the values the engine holds.
    connect(m_timer, &QTimer::timeout, this, &CommandNetworkTest::networkInfoChanged);
    m_timer->start(kReportIntervalMs);
}

CommandNetworkTest::~CommandNetworkTest()
{
    Journal::record(QStringLiteral("CommandNetworkTest.stop"));
}

std::tuple<int, int, int> CommandNetworkTest::getNetworkInfo() const
{
    return VunEngine::CoreEngineControl::networkInfo();
}
