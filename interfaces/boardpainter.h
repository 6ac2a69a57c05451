#pragma once
// boardpainter: the drawing layer laid over images and boards. One header per class below;
// include this one.

#include "boardpainter/vungraphicsview.h"
#include "boardpainter/vunpainter.h"
