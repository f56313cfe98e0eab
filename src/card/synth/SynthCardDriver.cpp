/*
 * Plays the card on a SynthEngine. Queries report the library version and one active card.
 * SetEffectParameter stores the clamped value in m_values and resends the whole reverb or chorus
 * group through SynthEffectMap, so the other parameters of that group keep their last values.
 */
#include "SynthCardDriver.h"

#include "EffectParameter.h"
#include "EffectParameterBlock.h"
#include "SynthEffectMap.h"
#include "SynthEngine.h"

#include <algorithm>

namespace {
// The library's version as the card's version words: high byte major, low
// byte minor.
DriverResult versionWord()
{
    int major = 0, minor = 0, micro = 0;
    SynthEngine::version(major, minor, micro);
    // Each part is clamped into a byte before packing: version 2.3 gives 0x0203.
    return DriverResult((std::clamp(major, 0, 255) << 8) | std::clamp(minor, 0, 255));
}
} // namespace

SynthCardDriver::SynthCardDriver(std::shared_ptr<SynthEngine> engine)
    : m_engine(std::move(engine))
{
}

std::uint32_t SynthCardDriver::value(std::uint32_t parameter) const
{
    // The caller must pass 30..39; the index is not checked here.
    return m_values[parameter - EffectParameter::First];
}

DriverResult SynthCardDriver::driverMessage(std::uint32_t message, DriverParam, DriverParam param2)
{
    using namespace EffectParameter;
    switch (message) {
    case DriverMessage::GetCardHandle:
        return CardReference;
    case DriverMessage::GetVxdVersion:
    case DriverMessage::GetFirmwareVersion:
        return versionWord();
    case DriverMessage::GetDriverVersion:
        // The same word moved into the high word: 0x0203 becomes 0x02030000, where fromHighWord
        // reads it back as 2.3.
        return DriverResult(std::uint32_t(versionWord()) << 16);
    case DriverMessage::GetActiveCardCount:
        return 1;
    case DriverMessage::SetEffectParameter: {
        if (param2 == 0)
            return 0;
        const auto block =
            EffectParameterBlock::read(reinterpret_cast<const std::uint8_t*>(param2));
        const std::uint32_t parameter = block.parameter();
        if (parameter < First || parameter > Last)
            return 0;
        // The stored value is clamped as the GS encoder clamps it: programs to 7, the others to
        // 127.
        m_values[parameter - First] = std::min(block.value(), maximum(parameter));
        // Numbers 30..33 belong to reverb, 34..39 to chorus; only the group that changed is sent
        // to the engine.
        if (parameter <= ReverbFeedback)
            m_engine->setReverb(SynthEffectMap::reverb(value(ReverbLevel), value(ReverbProgram),
                                                       value(ReverbTime), value(ReverbFeedback)));
        else
            m_engine->setChorus(SynthEffectMap::chorus(value(ChorusLevel), value(ChorusProgram),
                                                       value(ChorusDelay), value(ChorusFeedback),
                                                       value(ChorusRate), value(ChorusDepth)));
        return 0;
    }
    default:
        return 0;
    }
}
