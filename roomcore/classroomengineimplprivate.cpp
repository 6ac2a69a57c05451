#include "classroomengineimplprivate.h"

namespace VunEngine {

// The engine has no work of its own yet; init() is its entry for what is to come.
void ClassRoomEngineImplPrivate::init() { }

} // namespace VunEngine
