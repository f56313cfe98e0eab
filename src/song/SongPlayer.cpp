#include "SongPlayer.h"

#include "MidiBackend.h"
#include "MidiThru.h"
#include "Mixer.h"
#include "QueuedMidiEvent.h"
#include "SongReader.h"
#include "ThreadPriorityRequest.h"
#include "WakeupPipe.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <utility>
#include <string>
#include <system_error>

namespace {
// Room for what the strips follow between two turns of the GUI thread;
// what does not fit is lost for the strips only (the next messages put
// them right), never for the output.
constexpr std::uint16_t FollowCapacity = 8192;

// Sustain, sostenuto and soft pedal: down at 64 and over.
constexpr unsigned char Pedals[] = {64, 66, 67};

int pedalBit(unsigned char controller)
{
    switch (controller) {
    case 64: return 1;
    case 66: return 2;
    case 67: return 4;
    default: return 0;
    }
}

std::chrono::steady_clock::time_point clockPoint(std::int64_t us)
{
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(us));
}
} // namespace

SongPlayer::SongPlayer(MidiBackend& output, Mixer& mixer, const MidiThru* holds, QObject* parent)
    : QObject(parent),
      m_output(output),
      m_mixer(mixer),
      m_holds(holds),
      m_follow(FollowCapacity, 0, 0),
      m_wakeup(new WakeupPipe(this))
{
    connect(m_wakeup, &WakeupPipe::woken, this, &SongPlayer::drain);
}

SongPlayer::~SongPlayer()
{
    halt();
}

std::int64_t SongPlayer::clockUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SongPlayer::available() const
{
    return m_output.takesThru();
}

bool SongPlayer::load(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot play %1: %2.").arg(name, file.errorString());
        return false;
    }
    if (file.size() > MaxFileSize) {
        m_error = QStringLiteral("Cannot play %1: the file is larger than %2 MB.")
                      .arg(name)
                      .arg(MaxFileSize / (1024 * 1024));
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) {
        m_error = QStringLiteral("Cannot play %1: %2.").arg(name, file.errorString());
        return false;
    }
    return loadData(data, name);
}

bool SongPlayer::loadData(const QByteArray& data, const QString& name)
{
    std::string reason;
    std::optional<Song> song = SongReader::read(
        reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()), reason);
    if (song && song->events.empty())
        reason = "It holds no MIDI messages";
    if (!song || song->events.empty()) {
        m_error = QStringLiteral("Cannot play %1: %2.").arg(name, QString::fromStdString(reason));
        return false;
    }
    // Only a good song replaces the one there is.
    if (m_state == State::Playing || m_state == State::Paused) {
        halt();
        silence();
    }
    m_cursor.reset();
    m_schedule = std::make_unique<SongSchedule>(std::move(*song));
    m_cursor = std::make_unique<SongCursor>(*m_schedule);
    m_name = name;
    m_error.clear();
    m_stoppedAt = 0;
    setState(State::Stopped);
    return true;
}

void SongPlayer::play()
{
    if (m_state == State::Stopped || m_state == State::Paused)
        start(m_stoppedAt);
}

void SongPlayer::pause()
{
    if (m_state != State::Playing)
        return;
    halt();
    silence();
    setState(State::Paused);
}

void SongPlayer::stop()
{
    if (m_state == State::Empty)
        return;
    halt();
    silence();
    m_stoppedAt = 0;
    setState(State::Stopped);
}

void SongPlayer::seek(std::int64_t us)
{
    if (m_state == State::Empty)
        return;
    us = std::clamp<std::int64_t>(us, 0, lengthUs());
    if (m_state == State::Playing) {
        halt();
        silence();
        start(us);
        return;
    }
    m_stoppedAt = us;
}

void SongPlayer::setLoop(bool on)
{
    m_loop.store(on, std::memory_order_relaxed);
    {
        std::lock_guard lock(m_mutex);
        m_loopChanged = true;
    }
    m_wake.notify_one();
}

std::int64_t SongPlayer::positionUs() const
{
    if (m_state != State::Playing)
        return m_stoppedAt;
    return SongCursor::position(m_origin.load(std::memory_order_relaxed), clockUs(), lengthUs(),
                                loop());
}

void SongPlayer::start(std::int64_t fromUs)
{
    // At the start nothing came before; elsewhere the synth is put where
    // the song stands (programs, controllers, bends).
    m_chase = fromUs > 0 ? m_schedule->stateBefore(m_schedule->indexAt(fromUs))
                         : std::vector<std::vector<unsigned char>>{};
    m_quit = false;
    m_loopChanged = false;
    m_ended.store(false, std::memory_order_relaxed);
    m_failedSaid = m_failed.load(std::memory_order_relaxed);
    m_pedals.fill(0);
    m_origin.store(clockUs() - fromUs, std::memory_order_relaxed);
    try {
        m_thread = std::thread([this, fromUs] { run(fromUs); });
    } catch (const std::system_error& error) {
        // Out of threads: the song stays where it was, and the window says so.
        m_stoppedAt = fromUs;
        emit sendsFailed(QStringLiteral("Song %1 cannot play: %2")
                             .arg(m_name, QString::fromLocal8Bit(error.what())));
        return;
    }
    setState(State::Playing);
}

void SongPlayer::halt()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    const std::int64_t now = clockUs();
    m_thread.join();
    m_stoppedAt = m_ended.load(std::memory_order_relaxed)
                      ? 0
                      : SongCursor::position(m_origin.load(std::memory_order_relaxed), now,
                                             lengthUs(), loop());
    // The strips show everything that left.
    followQueued();
}

// --- the player's thread -----------------------------------------------------

bool SongPlayer::send(const std::vector<unsigned char>& bytes) noexcept
{
    const std::size_t size = bytes.size();
    if (size == 0)
        return false;
    // The input's rule: a muted strip's level is held back, and the strip
    // keeps it for its unmute.
    bool wake = false;
    if ((m_holds == nullptr || !m_holds->held(bytes.data(), size)) &&
        !m_output.playerSend(bytes.data(), size)) {
        m_failed.fetch_add(1, std::memory_order_relaxed);
        // The window says so.
        wake = true;
    }
    // The strips follow controllers and program changes only.
    const int kind = bytes[0] & 0xF0;
    if (kind == 0xB0 && size == 3) {
        const int pedal = pedalBit(bytes[1]);
        std::uint8_t& down = m_pedals[bytes[0] & 0x0F];
        if (pedal != 0)
            down = bytes[2] >= 64 ? std::uint8_t(down | pedal) : std::uint8_t(down & ~pedal);
    }
    if ((kind != 0xB0 || size != 3) && (kind != 0xC0 || size != 2))
        return wake;
    std::uint32_t m = bytes[0] | std::uint32_t(bytes[1]) << 8;
    if (size > 2)
        m |= std::uint32_t(bytes[2]) << 16;
    return m_follow.putShort(0, m) || wake;
}

void SongPlayer::run(std::int64_t fromUs)
{
    // Woken ahead of the normal threads where the system allows it (the
    // lowest real-time priority, below the audio server's), else as early
    // as the nice value allows.
    requestCurrentThreadPriority(TThreadPriority::TimeCritical);
    for (const std::vector<unsigned char>& m : m_chase)
        send(m);
    m_wakeup->wake();
    SongCursor& cursor = *m_cursor;
    cursor.setLoop(m_loop.load(std::memory_order_relaxed));
    cursor.start(fromUs, m_origin.load(std::memory_order_relaxed) + fromUs);
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        m_loopChanged = false;
        cursor.setLoop(m_loop.load(std::memory_order_relaxed));
        const std::optional<std::int64_t> due = cursor.nextDue();
        if (!due)
            break;
        // Sleeping until the event's own time is the schedule; a stop or a
        // change of the loop wakes it early.
        if (m_wake.wait_until(lock, clockPoint(*due), [this] { return m_quit || m_loopChanged; }))
            continue;
        lock.unlock();
        const std::int64_t now = clockUs();
        bool followed = false;
        for (std::optional<std::int64_t> next = due; next && *next <= now; next = cursor.nextDue()) {
            followed |= send(cursor.take().bytes);
            m_origin.store(cursor.origin(), std::memory_order_relaxed);
        }
        // The window wakes only for what its strips follow.
        if (followed)
            m_wakeup->wake();
        lock.lock();
    }
    if (!m_quit)
        m_ended.store(true, std::memory_order_release);
    m_wakeup->wake();
}

// --- the GUI thread ----------------------------------------------------------

void SongPlayer::silence()
{
    for (unsigned char channel = 0; channel < 16; ++channel) {
        const std::uint8_t down = std::exchange(m_pedals[channel], 0);
        for (const unsigned char pedal : Pedals) {
            if ((down & pedalBit(pedal)) == 0)
                continue;
            const std::array<unsigned char, 3> up{static_cast<unsigned char>(0xB0 | channel), pedal, 0};
            // The player's thread is joined: its way to the output is free.
            if (!m_output.playerSend(up.data(), up.size()))
                m_failed.fetch_add(1, std::memory_order_relaxed);
            m_mixer.follow({up[0], up[1], up[2]});
        }
    }
    m_mixer.allNotesOff();
}

void SongPlayer::followQueued()
{
    QueuedMidiEvent event;
    while (m_follow.take(event, nullptr)) {
        const std::uint32_t m = event.shortMessage;
        m_mixer.follow({std::uint8_t(m & 0xFF), std::uint8_t((m >> 8) & 0x7F),
                        std::uint8_t((m >> 16) & 0x7F)});
    }
}

void SongPlayer::drain()
{
    followQueued();
    const std::uint64_t failed = m_failed.load(std::memory_order_relaxed);
    if (failed > m_failedSaid && m_state == State::Playing) {
        m_failedSaid = std::numeric_limits<std::uint64_t>::max();
        emit sendsFailed(QStringLiteral("Song %1: the output is not taking MIDI; messages were lost")
                             .arg(m_name));
    }
    if (m_state == State::Playing && m_ended.load(std::memory_order_acquire)) {
        // The song is over: as Stop, back to its start.
        halt();
        silence();
        m_stoppedAt = 0;
        setState(State::Stopped);
    }
}

void SongPlayer::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}
