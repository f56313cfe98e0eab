/*
 * Builds the input and output backends on one MIDI stack, chosen from a setting or an environment
 * override: ALSA through RtMidi, else JACK, else backends that only report why nothing works.
 * tryRtMidi signals failure with an empty result, which create() detects by its null output.
 */
#include "MidiBackendFactory.h"

#include "MidiLog.h"
#include "backends/jack/JackMidiBackend.h"
#include "backends/jack/JackMidiInputBackend.h"
#include "backends/jack/JackStack.h"
#include "backends/null/NullMidiBackend.h"
#include "backends/null/NullMidiInputBackend.h"
#include "backends/rtmidi/RtMidiBackend.h"
#include "backends/rtmidi/RtMidiInputBackend.h"
#include "backends/rtmidi/RtMidiStack.h"

#include <QByteArray>

namespace {
// The controller's own ports on ALSA, apart from the console's main ones
// (on JACK they are the stack's, see JackStack).
constexpr const char* ControllerInPort = "Tarnovelle Controller In";
constexpr const char* FeedbackPort = "Tarnovelle Feedback";

// Only a failure of the stack or of the main output empties the whole result and fills whyNot. A
// failing input or feedback port is replaced by a null backend carrying the error text, so the
// rest still works.
MidiBackends tryRtMidi(RtMidi::Api api, bool withInput, std::string& whyNot)
{
    MidiBackends backends;
    try {
        auto stack = std::make_shared<RtMidiStack>(api);
        backends.output = std::make_unique<RtMidiBackend>(stack);
        if (withInput) {
            try {
                backends.input = std::make_unique<RtMidiInputBackend>(stack);
                backends.controllerInput =
                    std::make_unique<RtMidiInputBackend>(stack, ControllerInPort, ControllerInPort);
            } catch (const std::exception& e) {
                backends.input = std::make_unique<NullMidiInputBackend>(e.what());
                backends.controllerInput = std::make_unique<NullMidiInputBackend>(e.what());
            }
            try {
                backends.feedbackOutput =
                    std::make_unique<RtMidiBackend>(stack, FeedbackPort, FeedbackPort);
            } catch (const std::exception& e) {
                backends.feedbackOutput = std::make_unique<NullMidiBackend>(e.what());
            }
        }
    } catch (const std::exception& e) {
        whyNot = e.what();
        qCDebug(lcMidi) << "MIDI stack" << RtMidi::getApiDisplayName(api).c_str()
                        << "unavailable:" << e.what();
        return {};
    }
    return backends;
}

// This path is create()'s last resort: nothing falls back after it.
MidiBackends jack(bool withInput)
{
    // Without a server this is still the stack: its opens say so, and it
    // finds a server that starts later.
    auto stack = std::make_shared<JackStack>();
    MidiBackends backends;
    backends.output = std::make_unique<JackMidiBackend>(stack);
    if (withInput) {
        backends.input = std::make_unique<JackMidiInputBackend>(stack);
        // The controller's ports are more ports of the same client: a second
        // client in the process would hide the server's shutdown from the
        // first (see JackStack).
        backends.controllerInput =
            std::make_unique<JackMidiInputBackend>(stack, JackStack::ControllerInput);
        backends.feedbackOutput = std::make_unique<JackMidiBackend>(stack, JackStack::Feedback);
    }
    return backends;
}

MidiBackends noStack(const std::string& whyNot)
{
    // The members follow MidiBackends' order (output, input, controller input, feedback output),
    // and each reports the same reason.
    return {std::make_unique<NullMidiBackend>(whyNot), std::make_unique<NullMidiInputBackend>(whyNot),
            std::make_unique<NullMidiInputBackend>(whyNot), std::make_unique<NullMidiBackend>(whyNot)};
}

MidiBackends create(const QString& apiSetting, bool withInput)
{
    // The environment wins whenever it is non-empty. After that, case and surrounding spaces are
    // ignored, so " ALSA " counts as "alsa".
    QString choice = apiSetting;
    const QByteArray override = qgetenv("TARNOVELLE_MIDI_API");
    if (!override.isEmpty())
        choice = QString::fromLocal8Bit(override);
    choice = choice.trimmed().toLower();

    std::string whyNot;
    // An explicit "alsa" never falls back to JACK: when ALSA fails, the caller gets null backends
    // carrying its reason.
    if (choice == QLatin1String("alsa")) {
        if (MidiBackends backends = tryRtMidi(RtMidi::LINUX_ALSA, withInput, whyNot);
            backends.output)
            return backends;
        return noStack(whyNot);
    }
    // Any other value, "auto" or unknown, tries ALSA first; "jack" skips it.
    if (choice != QLatin1String("jack")) {
        if (MidiBackends backends = tryRtMidi(RtMidi::LINUX_ALSA, withInput, whyNot);
            backends.output)
            return backends;
    }
    return jack(withInput);
}

} // namespace

MidiBackends createMidiBackends(const QString& apiSetting)
{
    return create(apiSetting, true);
}

std::unique_ptr<MidiBackend> createMidiBackend(const QString& apiSetting)
{
    // With input off only the output is built; the other three members stay null and are dropped
    // with the rest.
    return create(apiSetting, false).output;
}
