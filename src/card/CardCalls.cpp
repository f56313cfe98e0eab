/*
 * Each call opens its own DriverConnection, so the driver is closed again when the function
 * returns. Both calls ask for the first card's reference before any message that needs it.
 */
#include "CardCalls.h"

#include "DriverConnection.h"
#include "EffectParameterBlock.h"

namespace CardCalls {

void setEffectParameter(CardDriverHost& host, std::uint32_t parameter, std::uint32_t value)
{
    DriverConnection driver(host);
    const DriverResult card = driver.send(DriverMessage::GetCardHandle, FirstCard, 0);
    // The block is a local that outlives the send below, because the driver reads it through the
    // address passed as param2.
    const EffectParameterBlock block(parameter, value);
    driver.send(DriverMessage::SetEffectParameter, card,
                reinterpret_cast<DriverParam>(block.data()));
}

CardReport queryCard(CardDriverHost& host)
{
    DriverConnection driver(host);
    const DriverResult card = driver.send(DriverMessage::GetCardHandle, FirstCard, 0);
    CardReport report;
    // The queries that take no card reference go out with both parameters 0.
    report.vxdVersion = driver.send(DriverMessage::GetVxdVersion);
    report.driverVersion = driver.send(DriverMessage::GetDriverVersion);
    report.activeCardCount = driver.send(DriverMessage::GetActiveCardCount);
    report.firmwareVersion = driver.send(DriverMessage::GetFirmwareVersion, card, 0);
    return report;
}

} // namespace CardCalls
