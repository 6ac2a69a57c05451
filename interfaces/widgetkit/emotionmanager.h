#pragma once
// The emoticon packages of chats and homework. One per process; init and requestPackages
// may be called from any thread.

#include <QFuture>
#include <QMutex>

class EmotionManager
{
public:
    static EmotionManager &instance();

    // Reads the built-in packages.
    void init();
    // Fetches the user's packages; the future ends when they are in.
    QFuture<void> requestPackages();
    bool isInitialized() const;

private:
    EmotionManager() = default;
    mutable QMutex m_mutex;
    bool m_initialized = false;
};
