#include "EffectParameterBlock.h"

#include <algorithm>

namespace {
void put(std::uint8_t* at, std::uint32_t value)
{
    // Least significant byte first: 30 is stored as 1E 00 00 00.
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t get(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    // Reads from the last byte down, shifting each earlier byte in below it, which undoes put.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}
} // namespace

EffectParameterBlock::EffectParameterBlock(std::uint32_t parameter, std::uint32_t value)
{
    put(m_bytes.data(), parameter);
    put(m_bytes.data() + 4, value);
}

EffectParameterBlock EffectParameterBlock::read(const std::uint8_t* bytes)
{
    EffectParameterBlock block;
    // Copies exactly Size bytes, so the caller must supply that many.
    std::copy_n(bytes, Size, block.m_bytes.begin());
    return block;
}

std::uint32_t EffectParameterBlock::parameter() const
{
    return get(m_bytes.data());
}

std::uint32_t EffectParameterBlock::value() const
{
    return get(m_bytes.data() + 4);
}
