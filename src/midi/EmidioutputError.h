#pragma once

#include "MidiErrorCode.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised by TMidiOutput; the message is the MIDI stack's error text or one of
// the component's own texts.
class EmidioutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    EmidioutputError(const std::string& what, std::uint16_t code)
        : std::runtime_error(what), m_code(code)
    {
    }

    // The value TMidiOutput::Error() holds after this failure.
    std::uint16_t code() const { return m_code; }

private:
    std::uint16_t m_code = MidiErrorCode::StackError;
};
