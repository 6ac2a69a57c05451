#include "journal.h"
#include "setupguide.h"
#include "standinnotice.h"

#include <QPointer>
#include <QWidget>

namespace {
// Turns null by itself when the agent is deleted, so instance() after release() creates a new one.
QPointer<EnvCheckAgent> g_instance;
}

EnvCheckAgent::EnvCheckAgent() = default;

EnvCheckAgent *EnvCheckAgent::instance()
{
    if (!g_instance)
        g_instance = new EnvCheckAgent;
    return g_instance;
}

void EnvCheckAgent::release()
{
    Journal::record("EnvCheckAgent.release");
    delete g_instance.data();
}

void EnvCheckAgent::showLaunchWizard()
{
    Journal::record("EnvCheckAgent.showLaunchWizard");
    // The wizard finishes like a real one would: later, from the event loop.
    if (m_autoFinish)
        QMetaObject::invokeMethod(
            this, [this] { emit signalShowMainWindow(); }, Qt::QueuedConnection);
}

void EnvCheckAgent::showEnvCheck(QWidget *parent)
{
    Journal::record("EnvCheckAgent.showEnvCheck", { parent ? parent->objectName() : QString() });
    showStandInNotice(parent, tr("Device Check"),
                      tr("The check of the camera, the microphone and the speakers would open "
                         "here. It belongs to the service's set-up guide, which this offline "
                         "demo does not have."));
}

void EnvCheckAgent::setAutoFinish(bool on)
{
    m_autoFinish = on;
}
