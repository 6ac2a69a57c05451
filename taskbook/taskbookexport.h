#pragma once
// The export mark of the taskbook library's public classes.

#include <QtGlobal>

#if defined(taskbook_EXPORTS)
#define TASKBOOK_EXPORT Q_DECL_EXPORT
#else
#define TASKBOOK_EXPORT Q_DECL_IMPORT
#endif
