#pragma once

#include <cstdint>

// Where the card's effect parameters go: the effects driver the application
// installed, or a recorder in tests. Parameters 30..39 with their value; what
// a driver makes of them is its own business, and it answers nothing.
class EffectSink
{
public:
    virtual ~EffectSink() = default;

    virtual void setEffectParameter(std::uint32_t parameter, std::uint32_t value) = 0;
};
