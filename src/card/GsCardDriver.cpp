/*
 * Turns SetEffectParameter blocks into GS data sets for the sink. GetCardHandle gets a fixed
 * reference, and every other message yields 0. param1, the card reference, is not checked.
 */
#include "GsCardDriver.h"

#include "EffectParameterBlock.h"
#include "GsEffectMessage.h"
#include "SysExSink.h"

GsCardDriver::GsCardDriver(SysExSink& output) : m_output(output) {}

DriverResult GsCardDriver::driverMessage(std::uint32_t message, DriverParam, DriverParam param2)
{
    switch (message) {
    case DriverMessage::GetCardHandle:
        return CardReference;
    case DriverMessage::SetEffectParameter: {
        // With no block address there is nothing to read.
        if (param2 == 0)
            return 0;
        const auto block =
            EffectParameterBlock::read(reinterpret_cast<const std::uint8_t*>(param2));
        // encode gives nothing for a number outside 30..39, and then no message is sent.
        if (const auto bytes = GsEffectMessage::encode(block.parameter(), block.value()))
            m_output.sendSysEx(bytes->data(), bytes->size());
        return 0;
    }
    default:
        return 0;
    }
}
