/*
 * Sends one SysEx message to the output. An empty message, or one longer than 65535 bytes, is
 * dropped, because its length is passed as a 16-bit count.
 */
#include "MidiSysExSink.h"

#include "EmidioutputError.h"
#include "StatusLine.h"
#include "TMidiOutput.h"

#include <limits>

void MidiSysExSink::sendSysEx(const std::uint8_t* data, std::size_t length)
{
    if (length == 0 || length > std::numeric_limits<std::uint16_t>::max())
        return;
    try {
        m_output.SendLongMessage(data, std::uint16_t(length));
    } catch (const EmidioutputError& e) {
        m_status.noteSendFailure(QString::fromUtf8(e.what()));
    }
}
