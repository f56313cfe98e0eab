#include "RtMidiBackend.h"

#include "JackMonitor.h"
#include "MidiLog.h"
#include "RtMidiEndpoint.h"
#include "RtMidiStack.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace {

// RtMidi's JACK queue reports 16383 bytes free when empty; a message and its
// 4-byte length must fit there, longer ones are dropped without an error.
constexpr std::size_t RtMidiJackQueueLimit =
    JackQueueBudget::RtMidiQueueBytes - JackQueueBudget::MessageOverhead;
// Room a JACK MIDI port buffer needs besides the bytes of one event.
constexpr std::size_t JackEventOverhead = 64;

} // namespace

RtMidiBackend::RtMidiBackend(RtMidi::Api api) : RtMidiBackend(std::make_shared<RtMidiStack>(api)) {}

RtMidiBackend::RtMidiBackend(std::shared_ptr<RtMidiStack> stack, const char* client,
                             const char* port)
    : m_stack(std::move(stack)), m_jack(m_stack->jack())
{
    const RtMidi::Api api = m_stack->api();
    RtMidiEndpoint::Hooks hooks;
    hooks.create = [api, client]() -> std::shared_ptr<RtMidi> {
        return RtMidiEndpoint::createRtMidi<RtMidiOut>(api, client);
    };
    hooks.closeGate = [this](const std::string& text) { closeGate(text); };
    hooks.openGate = [this](RtMidi& out, const std::string& lostText) {
        openGate(static_cast<RtMidiOut&>(out), lostText);
    };
    hooks.dropGate = [this] { m_gate.drop(); };
    std::lock_guard lock(m_stack->mutex());
    m_endpoint = std::make_unique<RtMidiEndpoint>(*m_stack, RtMidiEndpoint::Direction::Output,
                                                  client, port, std::move(hooks));
    // ALSA: fails here when RtMidi cannot use the sequencer.
    if (m_jack == nullptr)
        m_endpoint->ensureObject();
}

RtMidiBackend::~RtMidiBackend()
{
    std::lock_guard lock(m_stack->mutex());
    try {
        closeLocked();
    } catch (const std::exception&) {
        // Going away regardless.
    }
    m_endpoint.reset();
}

std::string RtMidiBackend::apiName() const
{
    return m_stack->apiName();
}

std::vector<std::string> RtMidiBackend::portNames()
{
    std::lock_guard lock(m_stack->mutex());
    return m_endpoint->portNames();
}

void RtMidiBackend::open(int index)
{
    std::lock_guard lock(m_stack->mutex());
    m_endpoint->open(index);
}

void RtMidiBackend::close()
{
    std::lock_guard lock(m_stack->mutex());
    closeLocked();
}

bool RtMidiBackend::isOpen() const
{
    // Only the GUI thread opens and closes.
    return m_endpoint->isOpen();
}

void RtMidiBackend::setPortListener(MidiPortListener listener)
{
    std::lock_guard lock(m_stack->mutex());
    m_endpoint->setListener(std::move(listener));
}

RtMidiOut* RtMidiBackend::rtMidiOut()
{
    std::lock_guard lock(m_stack->mutex());
    return static_cast<RtMidiOut*>(m_endpoint->object());
}

void RtMidiBackend::closeGate(const std::string& text)
{
    {
        std::lock_guard lock(m_refusalMutex);
        m_refusal = text;
    }
    m_gate.shut();
}

void RtMidiBackend::openGate(RtMidiOut& out, const std::string& lostText)
{
    m_sendTarget = &out;
    m_budget.clear();
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    if (m_jack != nullptr) {
        const std::size_t portBuffer = m_jack->midiBufferSize();
        limit = std::min(RtMidiJackQueueLimit,
                         portBuffer > JackEventOverhead ? portBuffer - JackEventOverhead : 0);
    }
    m_maxMessageSize.store(limit);
    {
        std::lock_guard lock(m_refusalMutex);
        m_refusal = lostText;
    }
    m_gate.open(limit);
}

bool RtMidiBackend::drain()
{
    std::lock_guard lock(m_stack->mutex());
    // Whoever wrote into the queue: the cycles that take everything there now.
    return drainLocked(true);
}

bool RtMidiBackend::drainLocked(bool whatever)
{
    using namespace std::chrono;
    if (m_jack == nullptr)
        return true;
    if (!m_jack->alive())
        return false;
    const std::uint32_t period = m_jack->periodFrames();
    const std::uint32_t rate = m_jack->sampleRate();
    if (period == 0 || rate == 0)
        return false;
    const std::uint32_t start = m_jack->lastFrameTime();
    const auto out = [&] {
        const std::uint32_t now = m_jack->lastFrameTime();
        if (whatever)
            return now - start >= JackQueueBudget::SafeCycles * period;
        return m_budget.drained(now, period);
    };
    const auto cycle = microseconds(std::int64_t(period) * 1'000'000 / rate);
    // A loaded machine runs cycles late; the bound only keeps a stalled
    // server from holding the caller.
    const auto deadline =
        steady_clock::now() + cycle * (4 * JackQueueBudget::SafeCycles) + milliseconds(20);
    const auto pause = std::clamp<microseconds>(cycle / 4, microseconds(100), milliseconds(5));
    while (!out()) {
        if (!m_jack->alive() || steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

void RtMidiBackend::closeLocked()
{
    if (!m_endpoint->isOpen())
        return;
    const bool connected = m_endpoint->isConnected();
    closeGate("MIDI Output device not open");
    // RtMidi's JACK port drops what is still queued when it goes, and its
    // close waits for a cycle: where the server runs none in time, the port
    // is closed on the stack's thread instead.
    const bool drained = !connected || drainLocked(false);
    m_endpoint->close(!drained);
}

void RtMidiBackend::refuseSend(std::size_t size)
{
    if (!m_endpoint->isOpen())
        throw MidiBackendError("MIDI Output device not open");
    // RtMidi keeps queueing for a server that has gone, and once its queue
    // is full it waits for space that never comes.
    if (m_jack != nullptr && !m_jack->alive())
        throw MidiBackendError("JACK server has shut down");
    const std::size_t limit = m_gate.limit();
    if (limit != 0 && size > limit)
        throw MidiBackendError("MIDI message of " + std::to_string(size) +
                               " bytes is longer than the " + std::to_string(limit) + " bytes " +
                               apiName() + " carries");
    std::lock_guard lock(m_refusalMutex);
    throw MidiBackendError(m_refusal);
}

void RtMidiBackend::refuseFullQueue()
{
    throw MidiBackendError("JACK is not taking MIDI: the output queue is full");
}

void RtMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    // Closed, port or server gone, or too long: all make the limit too small.
    if (!m_gate.enter(size)) [[unlikely]]
        refuseSend(size);
    if (m_jack != nullptr) {
        // RtMidi's JACK send reports nothing: it only queues, and what it
        // would drop or wait for has been refused here.
        if (!m_budget.reserveQuick(size) &&
            !m_budget.reserve(m_jack->lastFrameTime(), m_jack->periodFrames(), size)) [[unlikely]] {
            m_gate.leave();
            refuseFullQueue();
        }
        m_sendTarget->sendMessage(bytes, size);
        m_gate.leave();
        return;
    }
    m_endpoint->clearFailure();
    m_sendTarget->sendMessage(bytes, size);
    std::string failure;
    const bool failed = m_endpoint->takeFailure(failure);
    m_gate.leave();
    if (failed) [[unlikely]]
        throw MidiBackendError(failure);
}
