#pragma once
// alertpanel: the notice centre window, the object that announces new notices, and the
// notice windows that pop up at the lower right of the screen. GUI thread. One header per
// class below; include this one.

#include "alertpanel/classnoticemanager.h"
#include "alertpanel/classnoticewidget.h"
#include "alertpanel/classstudyreportnotice.h"
#include "alertpanel/freemeetingnoticeinfo.h"
#include "alertpanel/friendrequestnotice.h"
#include "alertpanel/newchatnotice.h"
#include "alertpanel/notauthschoolnotice.h"
#include "alertpanel/noticecenterobject.h"
#include "alertpanel/noticecenterwidget.h"
#include "alertpanel/popupnotice.h"
#include "alertpanel/trialclassroomnoticewidget.h"
