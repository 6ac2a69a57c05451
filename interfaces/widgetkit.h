#pragma once
// widgetkit: the client's shared widgets (message box, web view and bridge, title bar,
// buttons, frameless-window helper, emoticon packages). One header per class below.

#include "widgetkit/emotemanager.h"
#include "widgetkit/emotionmanager.h"
#include "widgetkit/framelesshelper.h"
#include "widgetkit/vunmessagebox.h"
#include "widgetkit/vunpopupbutton.h"
#include "widgetkit/vuntitlebar.h"
#include "widgetkit/vunwebbridge.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"
