#pragma once
// widgetkit: the client's shared widgets (message box, title bar, buttons, frameless-window
// helper, emoticon packages, dialog frame, busy indicator, short pop-up messages). One
// header per class below. The web view, its page and bridge (widgetkit/vunweb*.h) are the
// widgetkitweb library's.

#include "widgetkit/chattextedit.h"
#include "widgetkit/emotemanager.h"
#include "widgetkit/emotionmanager.h"
#include "widgetkit/framelesshelper.h"
#include "widgetkit/movable.h"
#include "widgetkit/qcustomlineedit.h"
#include "widgetkit/qcustomtooltip.h"
#include "widgetkit/shortcutedit.h"
#include "widgetkit/simplemessagepopup.h"
#include "widgetkit/vundialog.h"
#include "widgetkit/vunfontbox.h"
#include "widgetkit/vunmenu.h"
#include "widgetkit/vunmessagebox.h"
#include "widgetkit/vunplaintextlabel.h"
#include "widgetkit/vunpopupbutton.h"
#include "widgetkit/vuntitlebar.h"
#include "widgetkit/waitingspinnerwidget.h"
