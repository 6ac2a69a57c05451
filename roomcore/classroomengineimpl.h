#pragma once

#include "classroomengine.h"

#include <memory>

namespace VunEngine {

class ClassRoomEngineImplPrivate;

// The engine behind ClassRoomEngine::instance(). Owns its private object for its lifetime.
class ClassRoomEngineImpl : public ClassRoomEngine
{
public:
    explicit ClassRoomEngineImpl(QObject *parent = nullptr);
    ~ClassRoomEngineImpl() override;

    void init() override;

private:
    std::unique_ptr<ClassRoomEngineImplPrivate> d;
};

} // namespace VunEngine
