/*
 * Keeps an on/off flag and journals each call that sets it, including the switch-off that the
 * destructor makes while it is on.
 */
#include "corekit/gammarampsetter.h"

#include "journal.h"

GammaRampSetter::GammaRampSetter(QObject *parent)
    : QObject(parent)
{
}

GammaRampSetter::~GammaRampSetter()
{
    if (m_on)
        enableEyeSheildMode(false);
}

void GammaRampSetter::enableEyeSheildMode(bool on)
{
    Journal::record("GammaRampSetter.enableEyeSheildMode", { on });
    m_on = on;
}
