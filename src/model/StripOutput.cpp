/*
 * Turns strip values into one short message and hands it to the sink, noting any failure for the
 * status line.
 */
#include "StripOutput.h"

#include "MidiSink.h"
#include "ShortMessage.h"
#include "StatusLine.h"

bool StripOutput::send(std::int32_t status, std::int32_t channel, std::int32_t data1,
                       std::int32_t data2)
{
    const ShortMessage m = stripMessage(status, channel, data1, data2);
    return sendRaw(m.status, m.data1, m.data2);
}

bool StripOutput::sendRaw(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const QString error = m_sink.sendShort(status, data1, data2);
    // The sink signals success by returning no error text; an error is kept for the next status
    // line.
    if (error.isEmpty())
        return true;
    m_status.noteSendFailure(error);
    return false;
}
