#pragma once

#include "CerrCapture.h"
#include "MidiBackend.h"
#include "MidiLog.h"
#include "MidiPortEvent.h"

#include <RtMidi.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RtMidiStack;

// One port of the console on the ALSA sequencer: the RtMidi object behind
// it, the port it is meant to reach (by stable name), and whether it reaches
// it now. The GUI thread opens and closes it; the stack's thread watches it
// and subscribes again after its port has been away. Every member runs with
// the stack's mutex held.
class RtMidiEndpoint
{
public:
    enum class Direction { Output, Input };

    struct Hooks
    {
        // Makes the RtMidi object; throws MidiBackendError.
        std::function<std::shared_ptr<RtMidi>()> create;
        // Sets the object up before its port opens (may be empty).
        std::function<void(RtMidi& object)> prepare;
        // The port does not reach its destination (any more): nothing may
        // use the object until openGate; returns when nothing does. `text`
        // is what a refused send tells.
        std::function<void(const std::string& text)> closeGate;
        // The port reaches its destination through `object`; `lostText` is
        // what a refused send tells should it go.
        std::function<void(RtMidi& object, const std::string& lostText)> openGate;
    };

    RtMidiEndpoint(RtMidiStack& stack, Direction direction, std::string clientName,
                   std::string portName, Hooks hooks);
    ~RtMidiEndpoint();
    RtMidiEndpoint(const RtMidiEndpoint&) = delete;
    RtMidiEndpoint& operator=(const RtMidiEndpoint&) = delete;

    // Makes the RtMidi object unless there is one; throws MidiBackendError.
    void ensureObject();
    // Stable names of the ports this one can reach, the console's own left
    // out.
    std::vector<std::string> portNames();
    // Opens toward port `index` of the last list, or the console's own
    // virtual port (MidiBackend::VirtualPort). Throws MidiBackendError.
    void open(int index);
    void close();
    bool isOpen() const { return m_wanted != Wanted::None; }
    bool isConnected() const { return m_connected; }
    RtMidi* object() { return m_object.get(); }
    // Whether `rawName` is this console port.
    bool ownsPort(const std::string& rawName) const;
    void setListener(MidiPortListener listener) { m_listener = std::move(listener); }
    // Failure RtMidi reported since the last call (through its error
    // callback); clears it.
    bool takeFailure(std::string& text);
    void clearFailure() { m_rtFailed = false; }

    // The stack's thread: one look; true when it wants another one soon.
    bool watch();

    // RtMidi objects are created with their stderr chatter (printed before
    // an error callback can be installed) sent to the MIDI log.
    template <typename T>
    static std::unique_ptr<T> createRtMidi(RtMidi::Api api, const std::string& clientName);

private:
    enum class Wanted { None, Virtual, Port };

    static void onRtMidiError(RtMidiError::Type type, const std::string& text, void* self);
    std::string kindText() const;
    std::string shownName() const;
    [[noreturn]] void throwFailure();
    // Runs one of RtMidi's opens; when it fails (thrown or through the error
    // callback) undoes what it half set up and throws the stack's error.
    void openOrFail(const std::function<void()>& open);
    void connected();
    void tellLost(const std::string& text);
    void tellRestored();
    void buryObject();
    // The current raw name of the port whose stable name is the target's;
    // empty when there is none.
    std::string findTarget(RtMidi& lister);

    RtMidiStack& m_stack;
    Direction m_direction;
    std::string m_clientName;
    std::string m_portName;
    Hooks m_hooks;
    // Shared only so that it is deleted as what it is (RtMidi's own
    // destructor is protected).
    std::shared_ptr<RtMidi> m_object;
    // A client of its own that lists the ports for the stack's thread,
    // since the object's sequencer handle is the GUI thread's.
    std::shared_ptr<RtMidi> m_lister;
    std::vector<std::string> m_rawNames;
    Wanted m_wanted = Wanted::None;
    std::string m_targetRaw;
    std::string m_targetName;
    bool m_connected = false;
    bool m_lostTold = false;
    MidiPortListener m_listener;
    bool m_rtFailed = false;
    std::string m_rtError;
};

template <typename T>
std::unique_ptr<T> RtMidiEndpoint::createRtMidi(RtMidi::Api api, const std::string& clientName)
{
    std::unique_ptr<T> object;
    CerrCapture capture;
    try {
        object = std::make_unique<T>(api, clientName);
    } catch (const RtMidiError& e) {
        qCDebug(lcMidi) << "RtMidi:" << capture.text().c_str();
        throw MidiBackendError(e.getMessage());
    }
    if (const std::string text = capture.text(); !text.empty())
        qCDebug(lcMidi) << "RtMidi:" << text.c_str();
    if (object->getCurrentApi() != api)
        throw MidiBackendError("RtMidi was built without " + RtMidi::getApiDisplayName(api));
    return object;
}
