#pragma once
// mediadevices: the external media manager (the audio player of the client's media).
// A singleton; safe from any thread.

class VunExternalMediaManager
{
public:
    static VunExternalMediaManager *instance();
    static void release();

    void startPlayerAudio();
    void stopPlayerAudio();
    bool isPlayerAudioRunning() const;

private:
    VunExternalMediaManager() = default;
    bool m_running = false;
};
