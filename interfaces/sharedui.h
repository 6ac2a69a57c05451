#pragma once
// sharedui: the service's shared interface pieces. One header per class below; include
// this one.

#include "sharedui/contactsselectwidget.h"
#include "sharedui/imageviewer.h"
#include "sharedui/imsignalobject.h"
#include "sharedui/meetingjoindialog.h"
#include "sharedui/uploadimagebyqrcodewidget.h"
