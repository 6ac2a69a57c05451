/*
 * A function-local static gives every caller the same relay object.
 */
#include "handlesignals.h"

HandleSignals *HandleSignals::instance()
{
    static HandleSignals relay;
    return &relay;
}
