/*
 * Logs every message, marking whether it arrived while opens outnumber closes. It answers queries
 * from answers and copies each valid parameter block. clear resets the logs and counters but keeps
 * answers.
 */
#include "EmulatedCardDriver.h"

void EmulatedCardDriver::open()
{
    ++m_opens;
}

void EmulatedCardDriver::close()
{
    ++m_closes;
}

DriverResult EmulatedCardDriver::driverMessage(std::uint32_t message, DriverParam param1,
                                               DriverParam param2)
{
    m_messages.push_back({message, param1, param2, m_opens > m_closes});
    switch (message) {
    case DriverMessage::GetCardHandle:
        // Only FirstCard gets the reference; any other card number gets 0.
        return param1 == FirstCard ? answers.cardReference : 0;
    case DriverMessage::GetVxdVersion:
        return answers.vxdVersion;
    case DriverMessage::GetDriverVersion:
        return answers.driverVersion;
    case DriverMessage::GetActiveCardCount:
        return answers.activeCardCount;
    case DriverMessage::GetFirmwareVersion:
        // Firmware comes back only for the matching reference, so a test sees whether the
        // reference from GetCardHandle was passed on.
        return param1 == answers.cardReference ? answers.firmwareVersion : 0;
    case DriverMessage::SetEffectParameter:
        // The block is copied at once, because its address holds only during this call.
        if (param1 == answers.cardReference && param2 != 0)
            m_blocks.push_back(
                EffectParameterBlock::read(reinterpret_cast<const std::uint8_t*>(param2)));
        return 0;
    default:
        return 0;
    }
}

void EmulatedCardDriver::clear()
{
    m_messages.clear();
    m_blocks.clear();
    m_opens = 0;
    m_closes = 0;
}
