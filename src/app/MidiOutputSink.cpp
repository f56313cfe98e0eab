/*
 * Sends one short MIDI message; an output error returns as its text, and success returns an empty
 * string.
 */
#include "MidiOutputSink.h"

#include "EmidioutputError.h"
#include "TMidiOutput.h"

QString MidiOutputSink::sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    try {
        m_output.SendShortMessage(status, data1, data2);
    } catch (const EmidioutputError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
