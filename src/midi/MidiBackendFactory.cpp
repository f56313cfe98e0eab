#include "MidiBackendFactory.h"

#include "MidiLog.h"
#include "backends/null/NullMidiBackend.h"
#include "backends/rtmidi/RtMidiBackend.h"

#include <QByteArray>

namespace {

std::unique_ptr<MidiBackend> tryRtMidi(RtMidi::Api api, std::string& whyNot)
{
    try {
        return std::make_unique<RtMidiBackend>(api);
    } catch (const std::exception& e) {
        whyNot = e.what();
        qCDebug(lcMidi) << "MIDI stack" << RtMidi::getApiDisplayName(api).c_str()
                        << "unavailable:" << e.what();
        return nullptr;
    }
}

} // namespace

std::unique_ptr<MidiBackend> createMidiBackend(const QString& apiSetting)
{
    QString choice = apiSetting;
    const QByteArray override = qgetenv("TARNOVELLE_MIDI_API");
    if (!override.isEmpty())
        choice = QString::fromLocal8Bit(override);
    choice = choice.trimmed().toLower();

    std::string whyNot;
    if (choice == QLatin1String("alsa")) {
        if (auto backend = tryRtMidi(RtMidi::LINUX_ALSA, whyNot))
            return backend;
        return std::make_unique<NullMidiBackend>(whyNot);
    }
    if (choice != QLatin1String("jack")) {
        if (auto backend = tryRtMidi(RtMidi::LINUX_ALSA, whyNot))
            return backend;
    }
    if (auto backend = tryRtMidi(RtMidi::UNIX_JACK, whyNot))
        return backend;
    return std::make_unique<NullMidiBackend>(whyNot);
}
