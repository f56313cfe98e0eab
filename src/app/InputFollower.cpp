/*
 * Empties the MIDI input queue whenever the input signals an arrival or an overflow and gives each
 * channel message to the Mixer. After each drain it reports a thru loop once on the status line.
 * It also keeps the thru's held controllers for all 16 channels in step with the Mixer, at
 * construction and whenever a full, mute, solo, channel or send-type change is reported.
 */
#include "InputFollower.h"

#include "MidiThru.h"
#include "Mixer.h"
#include "QueuedMidiEvent.h"
#include "TMidiInput.h"

InputFollower::InputFollower(TMidiInput& input, MidiThru& thru, Mixer& mixer, QObject* parent)
    : QObject(parent), m_input(input), m_thru(thru), m_mixer(mixer)
{
    connect(&m_input, &TMidiInput::OnMidiInput, this, &InputFollower::drain);
    // A full queue loses what the window would have followed, never what
    // the thru passes; the next messages put the strips right again.
    connect(&m_input, &TMidiInput::OnOverflow, this, &InputFollower::drain);
    connect(&m_mixer, &Mixer::changed, this, &InputFollower::mixerChanged);
    holdMutedLevels();
}

void InputFollower::holdMutedLevels()
{
    for (int channel = 0; channel < 16; ++channel)
        m_thru.hold(channel, m_mixer.heldControllers(channel));
}

void InputFollower::mixerChanged(int strip, MixerAspect aspect)
{
    (void)strip;
    switch (aspect) {
    case MixerAspect::All:
    case MixerAspect::Mutes:
    case MixerAspect::Solos:
    case MixerAspect::MidiChannels:
    case MixerAspect::FaderSendType: holdMutedLevels(); break;
    default: break;
    }
}

void InputFollower::drain()
{
    QueuedMidiEvent event;
    QByteArray sysex;
    while (m_input.takeEvent(event, &sysex)) {
        const std::uint32_t m = event.shortMessage;
        const auto status = std::uint8_t(m & 0xFF);
        // Only statuses 0x80..0xEF are followed; system messages are dropped, and both data bytes
        // are masked to 7 bits.
        if (status >= 0x80 && status < 0xF0)
            m_mixer.follow({status, std::uint8_t((m >> 8) & 0x7F), std::uint8_t((m >> 16) & 0x7F)});
    }
    // m_loopsSaid is never reset, so the loop message appears only the first time loops are found.
    if (const int found = m_thru.loopsFound(); found > 0 && m_loopsSaid == 0) {
        m_loopsSaid = found;
        m_mixer.status().show(QString::fromLatin1(LoopText));
    }
}
