#pragma once

#include "MidiEventQueue.h"
#include "SongCursor.h"
#include "SongSchedule.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MidiBackend;
class MidiThru;
class Mixer;
class WakeupPipe;

// Plays a Standard MIDI File through the console's chain, as if a
// sequencer sent it to the input: each message leaves at its time from a
// thread of the player's own (absolute deadlines on the steady clock),
// merged with the console's own sends through the output's third sender;
// the level of a muted strip is held back as the thru holds it; the
// controllers and program changes go to the GUI thread through a lock-free
// queue, where the strips follow them (Mixer::follow, nothing sent back). Stopping or
// pausing joins the thread, lifts the pedals the song left down (All Notes
// Off leaves held notes sounding) and then sends what Panic sends.
class SongPlayer : public QObject
{
    Q_OBJECT
public:
    enum class State { Empty, Stopped, Playing, Paused };
    // Bigger files are refused before they are read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    // `holds` tells which controllers are held back per channel (the thru's,
    // which the window keeps current); null holds nothing back.
    SongPlayer(MidiBackend& output, Mixer& mixer, const MidiThru* holds, QObject* parent = nullptr);
    ~SongPlayer() override;

    // Whether the output in use can take the player's sends.
    bool available() const;

    // Reads a song, stopping the one playing only once the new one is good.
    // False with errorText() when it cannot be played: nothing else changes.
    bool load(const QString& path);
    bool loadData(const QByteArray& data, const QString& name);
    QString errorText() const { return m_error; }
    QString songName() const { return m_name; }

    void play();
    void pause();
    void stop();
    // Playing on from `us` (the notes sounding stop, the controllers take
    // the song's values there), or starting there at the next play.
    void seek(std::int64_t us);
    void setLoop(bool on);
    bool loop() const { return m_loop.load(std::memory_order_relaxed); }

    State state() const { return m_state; }
    std::int64_t positionUs() const;
    std::int64_t lengthUs() const { return m_schedule ? m_schedule->lengthUs() : 0; }
    // Messages that could not leave (output closed, away or full).
    std::uint64_t failed() const { return m_failed.load(std::memory_order_relaxed); }

    static std::int64_t clockUs();

signals:
    void stateChanged(SongPlayer::State state);
    // Once per play in which some message could not leave, or when a play
    // could not start: for the status line.
    void sendsFailed(const QString& text);

private:
    void start(std::int64_t fromUs);
    // Joins the thread; the song's place is kept.
    void halt();
    void run(std::int64_t fromUs);
    // True when the window has something to do: strips to follow, a failure.
    bool send(const std::vector<unsigned char>& bytes) noexcept;
    void drain();
    void followQueued();
    // After halt(): the pedals the song left down go up, then Panic.
    void silence();
    void setState(State state);

    MidiBackend& m_output;
    Mixer& m_mixer;
    const MidiThru* m_holds;
    std::unique_ptr<SongSchedule> m_schedule;
    std::unique_ptr<SongCursor> m_cursor;
    QString m_name;
    QString m_error;
    State m_state = State::Empty;
    // Where the song stands while not playing.
    std::int64_t m_stoppedAt = 0;
    // What puts the synth where the song stands at the start of a play,
    // made on the GUI thread before the player's thread starts.
    std::vector<std::vector<unsigned char>> m_chase;

    // Between the GUI thread and the player's.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_loopChanged = false;
    std::atomic<bool> m_loop{false};
    std::atomic<bool> m_ended{false};
    std::atomic<std::int64_t> m_origin{0};
    std::atomic<std::uint64_t> m_failed{0};
    // Per channel, the pedals (sustain, sostenuto, soft) the song has down;
    // the player's thread writes them, the GUI thread reads them once it
    // has joined it.
    std::array<std::uint8_t, 16> m_pedals{};
    std::uint64_t m_failedSaid = 0;
    MidiEventQueue m_follow;
    WakeupPipe* m_wakeup;
};
