#include "logappender.h"

// Interim: nothing is open yet.
void closeLogWriter() {}
