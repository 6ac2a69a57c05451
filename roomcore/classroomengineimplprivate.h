#pragma once

namespace VunEngine {

// The working part of the engine; it holds no state yet.
class ClassRoomEngineImplPrivate
{
public:
    void init();
};

} // namespace VunEngine
