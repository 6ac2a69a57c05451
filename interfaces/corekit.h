#pragma once
// corekit: the client's settings store, helpers, downloads and the interfaces through which
// the plug-ins and the classroom meet. One header per class below; include this one.

#include "corekit/buttonfortoolbar.h"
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
#include "corekit/startupclassroomparams.h"
#include "corekit/vunnetworkaccessmanager.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
