#pragma once

#include <array>
#include <cstdint>

// The 8 bytes SetEffectParameter points at: the parameter number (30..39),
// then its value (0..127, programs 0..7), each a little-endian 32-bit
// unsigned number.
class EffectParameterBlock
{
public:
    static constexpr std::size_t Size = 8;

    EffectParameterBlock() = default;
    EffectParameterBlock(std::uint32_t parameter, std::uint32_t value);

    // A copy of the block at `bytes` (Size bytes).
    static EffectParameterBlock read(const std::uint8_t* bytes);

    std::uint32_t parameter() const;
    std::uint32_t value() const;

    const std::uint8_t* data() const { return m_bytes.data(); }
    const std::array<std::uint8_t, Size>& bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, Size> m_bytes{};
};
