#pragma once

#include <stdexcept>
#include <string>

// Raised by TMidiOutput; the message is the MIDI stack's error text or one of
// the component's own texts.
class EmidioutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
