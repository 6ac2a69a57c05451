#pragma once
// mediadevices: the external media manager (the audio player of the client's media) and the
// file players that play a sound once.

#include <QList>
#include <QObject>
#include <QString>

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

// A player of one sound file, made by CreateAudioPlayer and released by DeleleAudioPlayer.
// It plays the file once by itself. playFileFinished is emitted on the player's audio
// thread, so receivers on other threads get it queued: it may still arrive after the player
// was released.
//
// This build has no audio output: a playback lasts playbackDuration() and then finishes.
// Tests set the duration (negative: the playback never ends by itself) and end a playback
// with finishPlaying().
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    ~AudioPlayer() override;

    QString file() const { return m_file; }
    // Reports the end of the file as the audio thread does.
    void finishPlaying();

    // The players that are not released yet, oldest first.
    static QList<AudioPlayer *> livePlayers();
    static void setPlaybackDuration(int ms);
    static int playbackDuration();

signals:
    void playFileFinished();

private:
    friend AudioPlayer *CreateAudioPlayer(int, const QString &, float, const char *, int);
    explicit AudioPlayer(const QString &file);

    QString m_file;
};

// A player of `playerType` (3: a notification sound) that starts playing `file` at
// `volume` (0.0 to 1.0) on the device named `deviceName` (null: the default device).
// `flags` are passed on as they are. Null when the player cannot be made.
AudioPlayer *CreateAudioPlayer(int playerType, const QString &file, float volume,
                               const char *deviceName, int flags);
// Stops the player and destroys it. Null is ignored.
void DeleleAudioPlayer(AudioPlayer *player);
