#include "RtMidiBackend.h"

#include "CerrCapture.h"
#include "JackMonitor.h"
#include "MidiLog.h"
#include "StablePortName.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// RtMidi's JACK queue is a 16 KiB ring that reports 16383 bytes free when
// empty; a message and its 4-byte length must fit there, longer ones are
// dropped without an error.
constexpr std::size_t RtMidiJackQueueLimit = 16383 - 4;
// Room a JACK MIDI port buffer needs besides the bytes of one event.
constexpr std::size_t JackEventOverhead = 64;
// Cycles to wait before a JACK port goes: one in which RtMidi's process
// callback moves the queue into the port buffer, one for receivers that run
// after it, one spare for a late cycle.
constexpr int DrainCycles = 3;
// How long an open waits for the receiving JACK client to become active.
constexpr std::chrono::milliseconds ConnectPatience{2000};

const char* const SequencerDevice = "/dev/snd/seq";

} // namespace

RtMidiBackend::RtMidiBackend(RtMidi::Api api) : m_api(api)
{
    if (api == RtMidi::UNIX_JACK) {
        m_jack = std::make_unique<JackMonitor>(std::string(ClientName) + " monitor");
        m_jack->setShutdownHandler(
            [](void* self) {
                static_cast<RtMidiBackend*>(self)->m_sendLimit.store(0);
            },
            this);
        // Without a server there is nothing to list yet; not an error.
        ensureStack();
        return;
    }
    if (api == RtMidi::LINUX_ALSA && ::access(SequencerDevice, R_OK | W_OK) != 0) {
        // Checked first: RtMidi would print its complaint before throwing.
        throw MidiBackendError(std::string("ALSA sequencer ") + SequencerDevice + ": " +
                               std::strerror(errno));
    }
    createOut();
    m_maxMessageSize = std::numeric_limits<std::size_t>::max();
}

RtMidiBackend::~RtMidiBackend()
{
    try {
        close();
    } catch (const std::exception&) {
        // Going away regardless.
    }
}

std::string RtMidiBackend::apiName() const
{
    switch (m_api) {
    case RtMidi::LINUX_ALSA:
        return "ALSA";
    case RtMidi::UNIX_JACK:
        return "JACK";
    default:
        return RtMidi::getApiDisplayName(m_api);
    }
}

void RtMidiBackend::onRtMidiError(RtMidiError::Type type, const std::string& text, void* self)
{
    qCDebug(lcMidi) << "RtMidi:" << text.c_str();
    if (type == RtMidiError::DEBUG_WARNING)
        return;
    auto* backend = static_cast<RtMidiBackend*>(self);
    backend->m_rtMidiFailed = true;
    backend->m_rtMidiError = text;
}

void RtMidiBackend::createOut()
{
    m_out.reset();
    CerrCapture capture;
    try {
        m_out = std::make_unique<RtMidiOut>(m_api, ClientName);
    } catch (const RtMidiError& e) {
        qCDebug(lcMidi) << "RtMidi:" << capture.text().c_str();
        throw MidiBackendError(e.getMessage());
    }
    if (const std::string text = capture.text(); !text.empty())
        qCDebug(lcMidi) << "RtMidi:" << text.c_str();
    if (m_out->getCurrentApi() != m_api) {
        m_out.reset();
        throw MidiBackendError("RtMidi was built without " + RtMidi::getApiDisplayName(m_api));
    }
    m_out->setErrorCallback(&RtMidiBackend::onRtMidiError, this);
}

bool RtMidiBackend::ensureStack()
{
    if (!m_jack)
        return m_out != nullptr;
    if (m_jack->alive() && m_out)
        return true;
    // A port of a server that has gone stays until it is closed.
    if (m_open)
        return false;
    // RtMidi's client belongs to no server or to one that has gone. It goes
    // before the monitor connects: libjack keeps per-process state of the
    // server it first attached to until its last client has closed.
    m_out.reset();
    if (!m_jack->connectToServer())
        return false;
    createOut();
    const std::size_t portBuffer = m_jack->midiBufferSize();
    m_maxMessageSize = std::min(
        RtMidiJackQueueLimit, portBuffer > JackEventOverhead ? portBuffer - JackEventOverhead : 0);
    return true;
}

std::vector<std::string> RtMidiBackend::portNames()
{
    // Without a stack (no JACK server yet, or it has gone) there is nothing
    // to list; the last real list stays for reopening by index later.
    if (!ensureStack())
        return {};
    std::vector<std::string> raw;
    try {
        const unsigned count = m_out->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            // A port leaving between count and name comes back empty.
            m_rtMidiFailed = false;
            std::string name = m_out->getPortName(i);
            if (!m_rtMidiFailed && !name.empty())
                raw.push_back(std::move(name));
        }
    } catch (const RtMidiError& e) {
        throw MidiBackendError(e.getMessage());
    }
    m_rawNames = raw;
    std::vector<std::string> names;
    names.reserve(raw.size());
    for (const std::string& name : raw)
        names.push_back(stablePortName(name));
    return names;
}

int RtMidiBackend::currentPosition(const std::string& rawName)
{
    const unsigned count = m_out->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (m_out->getPortName(i) == rawName)
            return static_cast<int>(i);
    }
    return -1;
}

void RtMidiBackend::open(int index)
{
    if (m_open)
        throw MidiBackendError("MIDI output port already open");
    if (!ensureStack())
        throw MidiBackendError(m_jack ? "JACK server not running" : "MIDI system not available");

    m_rtMidiFailed = false;
    try {
        if (index == VirtualPort) {
            m_out->openVirtualPort(PortName);
        } else {
            if (index < 0 || static_cast<std::size_t>(index) >= m_rawNames.size())
                throw MidiBackendError("Invalid device ID");
            const std::string rawName = m_rawNames[static_cast<std::size_t>(index)];
            const int position = currentPosition(rawName);
            if (position < 0)
                throw MidiBackendError("MIDI output port " + stablePortName(rawName) + " has gone");
            const std::vector<std::string> ownPortsBefore =
                m_jack ? m_jack->midiOutputPorts(PortName) : std::vector<std::string>{};
            m_rtMidiFailed = false;
            m_out->openPort(static_cast<unsigned>(position), PortName);
            if (m_jack && !m_rtMidiFailed)
                confirmJackConnection(rawName, ownPortsBefore);
        }
    } catch (const RtMidiError& e) {
        m_rtMidiFailed = true;
        m_rtMidiError = e.getMessage();
    }
    if (m_rtMidiFailed) {
        const std::string text = m_rtMidiError;
        // Undo whatever was half set up (a registered but unconnected port).
        m_out->closePort();
        throw MidiBackendError(text);
    }
    m_open = true;
    m_sendLimit.store(m_maxMessageSize);
    // The server may have gone since ensureStack(); its shutdown handler may
    // have run before the store above.
    if (m_jack && !m_jack->alive())
        m_sendLimit.store(0);
}

void RtMidiBackend::confirmJackConnection(const std::string& destination,
                                          const std::vector<std::string>& ownPortsBefore)
{
    // RtMidi ignores a refused connection, and JACK refuses one while the
    // receiving client is not active yet (a synth still starting up): the
    // port would open and reach nobody. The new port is the one that was not
    // there before.
    std::string ownPort;
    for (const std::string& port : m_jack->midiOutputPorts(PortName)) {
        if (std::find(ownPortsBefore.begin(), ownPortsBefore.end(), port) == ownPortsBefore.end())
            ownPort = port;
    }
    if (ownPort.empty()) {
        qCDebug(lcMidi) << "Own JACK port not found; connection to" << destination.c_str()
                        << "not checked";
        return;
    }
    if (m_jack->connectPorts(ownPort, destination, ConnectPatience))
        return;
    m_rtMidiFailed = true;
    m_rtMidiError =
        "Cannot connect to " + stablePortName(destination) + ": its client is not active";
}

void RtMidiBackend::drain()
{
    if (m_open && m_jack && m_jack->alive() && !m_jack->waitCycles(DrainCycles))
        qCDebug(lcMidi) << "JACK ran no cycles while closing; queued messages may be lost";
}

void RtMidiBackend::close()
{
    if (!m_open)
        return;
    m_sendLimit.store(0);
    // RtMidi's JACK port drops what is still queued when it goes.
    drain();
    try {
        m_out->closePort();
    } catch (const RtMidiError& e) {
        qCDebug(lcMidi) << "RtMidi:" << e.what();
    }
    m_open = false;
}

void RtMidiBackend::refuseSend(std::size_t size) const
{
    if (!m_open)
        throw MidiBackendError("MIDI Output device not open");
    // RtMidi keeps queueing for a server that has gone, and once its queue is
    // full it waits for space that never comes.
    if (m_jack && !m_jack->alive())
        throw MidiBackendError("JACK server has shut down");
    throw MidiBackendError("MIDI message of " + std::to_string(size) +
                           " bytes is longer than the " + std::to_string(m_maxMessageSize) +
                           " bytes " + apiName() + " carries");
}

void RtMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    // Closed, server gone, or too long: all three make the limit too small.
    // The limit and the server's flag are sequentially consistent, so a
    // limit the shutdown handler cleared always comes with the flag down.
    if (size > m_sendLimit.load()) [[unlikely]]
        refuseSend(size);
    if (m_jack) {
        // RtMidi's JACK send reports nothing: it only queues, and what it
        // would drop silently has been refused above.
        m_out->sendMessage(bytes, size);
        return;
    }
    m_rtMidiFailed = false;
    m_out->sendMessage(bytes, size);
    if (m_rtMidiFailed) [[unlikely]]
        throwFailure(m_rtMidiError);
}

void RtMidiBackend::throwFailure(const std::string& text)
{
    throw MidiBackendError(text);
}
