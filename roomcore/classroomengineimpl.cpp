/*
 * Forwards init() to the private object; the destructor is defined here because unique_ptr needs
 * the complete type.
 */
#include "classroomengineimpl.h"

#include "classroomengineimplprivate.h"

namespace VunEngine {

ClassRoomEngineImpl::ClassRoomEngineImpl(QObject *parent)
    : ClassRoomEngine(parent)
    , d(std::make_unique<ClassRoomEngineImplPrivate>())
{
}

ClassRoomEngineImpl::~ClassRoomEngineImpl() = default;

void ClassRoomEngineImpl::init()
{
    d->init();
}

} // namespace VunEngine
