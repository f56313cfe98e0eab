/*
 * Keeps one RtMidi object, the port it should reach, and whether it reaches it. open looks up the
 * raw name from the last portNames list, finds that name's current position, opens it, then opens
 * the gate through a hook. watch runs on the stack's thread and lists ports through a separate
 * lister object. When the target's raw name vanishes or changes, watch shuts the gate and tells
 * the listener once, then subscribes to the new address. Failures come either as a thrown
 * RtMidiError or through onRtMidiError, which sets m_rtFailed and m_rtError.
 */
#include "RtMidiEndpoint.h"

#include "RtMidiStack.h"
#include "StablePortName.h"

#include <algorithm>

namespace {

// Installed on objects whose reports should go nowhere: retired ones and the lister.
void ignoreRtMidiError(RtMidiError::Type, const std::string&, void*) {}

// Position of the port called `rawName` in the object's own list; -1 when
// it is not there.
int currentPosition(RtMidi& object, const std::string& rawName)
{
    // Linear scan by exact raw name; the first match wins.
    const unsigned count = object.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (object.getPortName(i) == rawName)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

RtMidiEndpoint::RtMidiEndpoint(RtMidiStack& stack, Direction direction, std::string clientName,
                               std::string portName, Hooks hooks)
    : m_stack(stack), m_direction(direction), m_clientName(std::move(clientName)),
      m_portName(std::move(portName)), m_hooks(std::move(hooks))
{
    m_stack.attach(this);
}

RtMidiEndpoint::~RtMidiEndpoint()
{
    // Detaching comes first, so the stack's thread no longer reaches this endpoint while its
    // object is being retired.
    m_stack.detach(this);
    if (m_object) {
        m_object->setErrorCallback(&ignoreRtMidiError, nullptr);
        if (auto* in = dynamic_cast<RtMidiIn*>(m_object.get()))
            in->cancelCallback();
        // The object is handed to the stack, not destroyed here.
        m_stack.retire(std::move(m_object));
    }
    if (m_lister)
        m_lister->setErrorCallback(&ignoreRtMidiError, nullptr);
}

std::string RtMidiEndpoint::kindText() const
{
    return m_direction == Direction::Output ? "MIDI output" : "MIDI input";
}

std::string RtMidiEndpoint::shownName() const
{
    // Shows the target's stable name when opened toward a port; for a virtual port, shows the
    // console's own port name.
    return m_wanted == Wanted::Port ? m_targetName : m_portName;
}

void RtMidiEndpoint::onRtMidiError(RtMidiError::Type type, const std::string& text, void* self)
{
    qCDebug(lcMidi) << "RtMidi:" << text.c_str();
    // Warnings are only logged. Any other report marks a failure for takeFailure, openOrFail or
    // watch.
    if (type == RtMidiError::DEBUG_WARNING)
        return;
    auto* endpoint = static_cast<RtMidiEndpoint*>(self);
    endpoint->m_rtFailed = true;
    endpoint->m_rtError = text;
}

bool RtMidiEndpoint::takeFailure(std::string& text)
{
    if (!m_rtFailed)
        return false;
    // Each failure is reported once.
    m_rtFailed = false;
    text = m_rtError;
    return true;
}

void RtMidiEndpoint::openOrFail(const std::function<void()>& open)
{
    if (m_hooks.prepare)
        m_hooks.prepare(*m_object);
    // Stale failures are cleared, so only reports from this open count.
    m_rtFailed = false;
    try {
        open();
    } catch (const RtMidiError& e) {
        m_rtFailed = true;
        m_rtError = e.getMessage();
    }
    // Covers both ways a failure arrives: thrown, or set by the error callback during open().
    if (m_rtFailed) {
        // Undo whatever was half set up.
        m_object->closePort();
        throwFailure();
    }
}

void RtMidiEndpoint::throwFailure()
{
    m_rtFailed = false;
    throw MidiBackendError(m_rtError);
}

void RtMidiEndpoint::ensureObject()
{
    if (m_object)
        return;
    std::shared_ptr<RtMidi> object = m_hooks.create();
    // The callback carries this as user data. That is why the destructor swaps in
    // ignoreRtMidiError before handing the object on.
    object->setErrorCallback(&RtMidiEndpoint::onRtMidiError, this);
    m_object = std::move(object);
}

bool RtMidiEndpoint::ownsPort(const std::string& rawName) const
{
    if (m_wanted == Wanted::None)
        return false;
    // For client "A" and port "B", a raw name whose stable form is "A:B" matches. While closed,
    // the result is always false.
    return stablePortName(rawName) == m_clientName + ":" + m_portName;
}

std::vector<std::string> RtMidiEndpoint::portNames()
{
    ensureObject();
    std::vector<std::string> raw;
    try {
        const unsigned count = m_object->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            // A port leaving between count and name comes back empty.
            m_rtFailed = false;
            std::string name = m_object->getPortName(i);
            if (!m_rtFailed && !name.empty() && !m_stack.isOwnPort(name))
                raw.push_back(std::move(name));
        }
    } catch (const RtMidiError& e) {
        throw MidiBackendError(e.getMessage());
    }
    // Clears any failure left by the loop, so a later takeFailure does not report it.
    m_rtFailed = false;
    // Kept so that open(index) maps an index of the returned list back to its raw name.
    m_rawNames = raw;
    std::vector<std::string> names;
    names.reserve(raw.size());
    for (const std::string& name : raw)
        names.push_back(stablePortName(name));
    return names;
}

void RtMidiEndpoint::connected()
{
    m_connected = true;
    // The loss text is built now, for a refusal should the port later go.
    m_hooks.openGate(*m_object, kindText() + " " + shownName() + " has gone");
}

void RtMidiEndpoint::open(int index)
{
    // A second open is refused until close.
    if (m_wanted != Wanted::None)
        throw MidiBackendError(kindText() + " port already open");
    std::string raw;
    if (index != MidiBackend::VirtualPort) {
        // An empty list gives "No ... port"; otherwise an index out of range is an invalid device
        // ID.
        if (index < 0 || static_cast<std::size_t>(index) >= m_rawNames.size())
            throw MidiBackendError(m_rawNames.empty() ? "No " + kindText() + " port"
                                                      : std::string("Invalid device ID"));
        raw = m_rawNames[static_cast<std::size_t>(index)];
    }
    const auto gone = [&] {
        return MidiBackendError(kindText() + " port " + stablePortName(raw) + " has gone");
    };
    ensureObject();

    openOrFail([&] {
        if (raw.empty()) {
            m_object->openVirtualPort(m_portName);
        } else {
            // The port is found again by name, since positions shift when ports come or go after
            // the list was made.
            const int position = currentPosition(*m_object, raw);
            if (position < 0)
                throw gone();
            m_object->openPort(static_cast<unsigned>(position), m_portName);
        }
    });
    // State changes only after a successful open.
    m_wanted = raw.empty() ? Wanted::Virtual : Wanted::Port;
    m_targetRaw = raw;
    m_targetName = raw.empty() ? std::string() : stablePortName(raw);
    m_lostTold = false;
    connected();
    // The state is complete before the stack's thread is woken to watch it.
    m_stack.wake();
}

void RtMidiEndpoint::buryObject()
{
    // Its callbacks must not reach anything that may be gone by then.
    m_object->setErrorCallback(&ignoreRtMidiError, nullptr);
    if (auto* in = dynamic_cast<RtMidiIn*>(m_object.get()))
        in->cancelCallback();
    m_stack.retire(std::move(m_object));
}

void RtMidiEndpoint::close()
{
    if (m_wanted == Wanted::None)
        return;
    // The gate is shut before closePort. Per the hook's contract, no send is using the object when
    // the port closes.
    m_hooks.closeGate("MIDI " + std::string(m_direction == Direction::Output ? "Output" : "Input") +
                      " device not open");
    m_wanted = Wanted::None;
    m_connected = false;
    m_lostTold = false;
    // Without an object there is no port to close.
    if (!m_object)
        return;
    try {
        m_object->closePort();
    } catch (const RtMidiError& e) {
        qCDebug(lcMidi) << "RtMidi:" << e.what();
    }
}

void RtMidiEndpoint::tellLost(const std::string& text)
{
    // Tells of a loss once, until tellRestored clears the flag.
    if (m_lostTold)
        return;
    m_lostTold = true;
    qCDebug(lcMidi) << text.c_str();
    if (m_listener)
        m_listener(MidiPortEvent{MidiPortEvent::Kind::Lost, text});
}

void RtMidiEndpoint::tellRestored()
{
    // A restore is told only after a loss was told.
    if (!m_lostTold)
        return;
    m_lostTold = false;
    const std::string text = kindText() + " " + shownName() + " is back";
    qCDebug(lcMidi) << text.c_str();
    if (m_listener)
        m_listener(MidiPortEvent{MidiPortEvent::Kind::Restored, text});
}

std::string RtMidiEndpoint::findTarget(RtMidi& lister)
{
    const unsigned count = lister.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::string raw = lister.getPortName(i);
        // Skips names that came back empty and the console's own ports, then matches by stable
        // name.
        if (!raw.empty() && !m_stack.isOwnPort(raw) && stablePortName(raw) == m_targetName)
            return raw;
    }
    return {};
}

bool RtMidiEndpoint::watch()
{
    // The sequencer does not go away; its clients do.
    if (m_wanted != Wanted::Port)
        return false;

    std::string raw;
    try {
        // The lister is created on the first watch.
        if (!m_lister) {
            m_lister = m_hooks.create();
            // Its names only; one that comes back empty is skipped.
            m_lister->setErrorCallback(&ignoreRtMidiError, nullptr);
        }
        raw = findTarget(*m_lister);
    } catch (const std::exception& e) {
        qCDebug(lcMidi) << "Cannot list the ALSA ports:" << e.what();
        return false;
    }
    if (m_connected) {
        // The same raw name means the same address, so nothing changed.
        if (raw == m_targetRaw)
            return false;
        // The name is either gone or at a new address: sends stop and the listener hears of the
        // loss once.
        m_connected = false;
        m_hooks.closeGate(kindText() + " " + m_targetName + " has gone");
        tellLost(kindText() + " " + m_targetName + " has gone");
    }
    // Still away; a later watch looks again.
    if (raw.empty())
        return false;
    // A client of that name is back (under a new address): subscribe to it.
    m_rtFailed = false;
    try {
        // The old subscription is dropped before the port is opened again.
        m_object->closePort();
        const int position = currentPosition(*m_object, raw);
        // The port left between the lister's list and the object's list; the next watch retries.
        if (position < 0)
            return false;
        if (m_hooks.prepare)
            m_hooks.prepare(*m_object);
        m_object->openPort(static_cast<unsigned>(position), m_portName);
    } catch (const RtMidiError& e) {
        m_rtFailed = true;
        m_rtError = e.getMessage();
    }
    // On failure the port stays disconnected with a non-empty target, so a later watch tries
    // again.
    if (m_rtFailed) {
        m_rtFailed = false;
        qCDebug(lcMidi) << "Cannot connect to" << m_targetName.c_str()
                        << "again:" << m_rtError.c_str();
        m_object->closePort();
        return false;
    }
    // Every path of watch returns false.
    m_targetRaw = raw;
    connected();
    tellRestored();
    return false;
}
