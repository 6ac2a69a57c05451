#pragma once
// The emote animations of the classroom. instance() creates it, release() destroys it;
// both are safe from any thread.
class EmoteManager
{
public:
    static EmoteManager *instance();
    static void release();

private:
    EmoteManager() = default;
};
