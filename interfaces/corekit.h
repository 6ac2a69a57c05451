#pragma once
// corekit: the client's settings store, helpers, downloads and the interfaces through which
// the plug-ins and the classroom meet. One header per class below; include this one.
// corekit's one widget, the classroom's ButtonForToolbar, is left out: a caller that uses it
// includes "corekit/buttonfortoolbar.h" and links Qt5::Widgets itself.

#include "corekit/classroomconfig.h"
#include "corekit/classroominterface.h"
#include "corekit/classroomtoolbar.h"
#include "corekit/componentinterface.h"
#include "corekit/filedownloader.h"
#include "corekit/filetransfermanager.h"
#include "corekit/filetransferstatusop.h"
#include "corekit/gammarampsetter.h"
#include "corekit/iclassroommgr.h"
#include "corekit/icoursewaremgr.h"
#include "corekit/iimmgr.h"
#include "corekit/imageop.h"
#include "corekit/ipptmgr.h"
#include "corekit/newfeaturetips.h"
#include "corekit/settinglocalaccount.h"
#include "corekit/startupclassroomparams.h"
#include "corekit/vunnetworkaccessmanager.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
