/*
 * Sends strip messages to the MIDI output and turns a failed send into a note for the next status
 * line.
 */
#include "StripOutput.h"

#include "EmidioutputError.h"
#include "ShortMessage.h"
#include "StatusLine.h"
#include "TMidiOutput.h"

void StripOutput::send(std::int32_t status, std::int32_t channel, std::int32_t data1,
                       std::int32_t data2)
{
    const ShortMessage m = stripMessage(status, channel, data1, data2);
    // stripMessage folds channel into status and clamps the data bytes before the raw send.
    sendRaw(m.status, m.data1, m.data2);
}

void StripOutput::sendRaw(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    try {
        m_output.SendShortMessage(status, data1, data2);
    } catch (const EmidioutputError& e) {
        m_status.noteSendFailure(QString::fromUtf8(e.what()));
    }
}
