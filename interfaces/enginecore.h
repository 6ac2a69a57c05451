#pragma once
// enginecore: the core engine (login state, the user's data, the server link) and its
// companions. One header per class below; include this one.

#include "enginecore/avatarmanager.h"
#include "enginecore/commandnetworktest.h"
#include "enginecore/coreengine.h"
#include "enginecore/coreenginecontrol.h"
#include "enginecore/globalstyle.h"
#include "enginecore/systemtimetracker.h"
