/*
 * Sends MIDI through an RtMidiOut owned by an RtMidiEndpoint. The hooks given to the endpoint
 * create the object and open or shut a SendGate. GUI-thread calls take the stack's mutex and pass
 * to the endpoint. send takes no stack lock. It enters the gate, whose limit openGate sets and
 * closeGate zeroes. While the gate is shut, a refused send throws the reason kept under
 * m_refusalMutex.
 */
#include "RtMidiBackend.h"

#include "MidiLog.h"
#include "RtMidiEndpoint.h"
#include "RtMidiStack.h"

#include <limits>

// Uses a stack of its own and the default client and port names.
RtMidiBackend::RtMidiBackend(RtMidi::Api api) : RtMidiBackend(std::make_shared<RtMidiStack>(api)) {}

RtMidiBackend::RtMidiBackend(std::shared_ptr<RtMidiStack> stack, const char* client,
                             const char* port)
    : m_stack(std::move(stack))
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
    // The endpoint's constructor registers it with the stack, and the endpoint's members run with
    // this mutex held.
    std::lock_guard lock(m_stack->mutex());
    m_endpoint = std::make_unique<RtMidiEndpoint>(*m_stack, RtMidiEndpoint::Direction::Output,
                                                  client, port, std::move(hooks));
    // Fails here when RtMidi cannot use the sequencer.
    m_endpoint->ensureObject();
}

RtMidiBackend::~RtMidiBackend()
{
    std::lock_guard lock(m_stack->mutex());
    try {
        // A destructor must not throw, so errors from closing are dropped.
        closeLocked();
    } catch (const std::exception&) {
        // Going away regardless.
    }
    // The endpoint is destroyed under the lock, so it detaches from the stack while the stack's
    // thread is held off.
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

void RtMidiBackend::closeGate(const std::string& text)
{
    {
        std::lock_guard lock(m_refusalMutex);
        // The reason is stored before the gate shuts, so any send refused afterwards reads the new
        // text.
        m_refusal = text;
    }
    m_gate.shut();
}

void RtMidiBackend::openGate(RtMidiOut& out, const std::string& lostText)
{
    // Target and limit are set before the gate opens, so the first send that enters sees them. A
    // limit of the largest size_t means no length is refused.
    m_sendTarget = &out;
    const std::size_t limit = std::numeric_limits<std::size_t>::max();
    m_maxMessageSize.store(limit);
    {
        std::lock_guard lock(m_refusalMutex);
        m_refusal = lostText;
    }
    m_gate.open(limit);
}

void RtMidiBackend::closeLocked()
{
    // A close on a closed backend does nothing, so closing twice is harmless.
    if (!m_endpoint->isOpen())
        return;
    closeGate("MIDI Output device not open");
    m_endpoint->close();
}

void RtMidiBackend::refuseSend(std::size_t size)
{
    // Checks run in order: not open, then message too long for an open gate, then the stored
    // reason, for example the port having gone.
    if (!m_endpoint->isOpen())
        throw MidiBackendError("MIDI Output device not open");
    const std::size_t limit = m_gate.limit();
    // A limit of 0 means shut or away, which the stored reason explains, not the length.
    if (limit != 0 && size > limit)
        throw MidiBackendError("MIDI message of " + std::to_string(size) +
                               " bytes is longer than the " + std::to_string(limit) + " bytes " +
                               apiName() + " carries");
    std::lock_guard lock(m_refusalMutex);
    throw MidiBackendError(m_refusal);
}

void RtMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    // Closed, port or server gone, or too long: all make the limit too small.
    if (!m_gate.enter(size)) [[unlikely]]
        refuseSend(size);
    // The failure flag is cleared first, so only errors RtMidi reports during this send are
    // thrown.
    m_endpoint->clearFailure();
    m_sendTarget->sendMessage(bytes, size);
    std::string failure;
    const bool failed = m_endpoint->takeFailure(failure);
    // The gate is left before any throw, so an error never keeps a send inside it.
    m_gate.leave();
    if (failed) [[unlikely]]
        throw MidiBackendError(failure);
}
