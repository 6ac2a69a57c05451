/*
 * Simulates playing a file: a timer started by CreateAudioPlayer makes the player report its end.
 * Living players are listed in shared state under a mutex, together with the playback duration.
 * The duration is read at creation, so changing it later does not affect timers already running.
 */
#include "journal.h"
#include "mediadevices.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

struct Players
{
    QMutex mutex;
    QList<AudioPlayer *> live;
    int durationMs = 1200;
};

Players &players()
{
    static Players p;
    return p;
}

} // namespace

AudioPlayer::AudioPlayer(const QString &file)
    : m_file(file)
{
    QMutexLocker locker(&players().mutex);
    players().live.append(this);
}

AudioPlayer::~AudioPlayer()
{
    QMutexLocker locker(&players().mutex);
    players().live.removeAll(this);
}

void AudioPlayer::finishPlaying()
{
    Journal::record("AudioPlayer.finishPlaying", { m_file });
    // The real player reports from its audio thread; so does this one, so that the report
    // reaches receivers queued, as it would.
    QThread *audioThread = QThread::create([this] { emit playFileFinished(); });
    audioThread->start();
    // Waits until the signal has been emitted, so the thread object can be deleted and the
    // captured this stays valid.
    audioThread->wait();
    delete audioThread;
}

QList<AudioPlayer *> AudioPlayer::livePlayers()
{
    QMutexLocker locker(&players().mutex);
    // Returns a copy of the list; the players in it still belong to whoever created them.
    return players().live;
}

void AudioPlayer::setPlaybackDuration(int ms)
{
    QMutexLocker locker(&players().mutex);
    players().durationMs = ms;
}

int AudioPlayer::playbackDuration()
{
    QMutexLocker locker(&players().mutex);
    return players().durationMs;
}

AudioPlayer *CreateAudioPlayer(int playerType, const QString &file, float volume,
                               const char *deviceName, int flags)
{
    Journal::record("CreateAudioPlayer",
                    { playerType, file, double(volume),
                      deviceName ? QString::fromUtf8(deviceName) : QString(), flags });
    auto *player = new AudioPlayer(file);
    const int duration = AudioPlayer::playbackDuration();
    // A negative duration starts no timer, so the player does not finish by itself. With the
    // player as context, deleting it early cancels the call.
    if (duration >= 0)
        QTimer::singleShot(duration, player, &AudioPlayer::finishPlaying);
    return player;
}

void DeleleAudioPlayer(AudioPlayer *player)
{
    if (!player)
        return;
    Journal::record("DeleleAudioPlayer", { player->file() });
    delete player;
}
