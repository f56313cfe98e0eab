#pragma once

#include <cstdint>

// Where feedback to the controller goes (its own output port): one short
// message, status in bits 0-7, data in 8-15 and 16-23.
class FeedbackSink
{
public:
    virtual ~FeedbackSink() = default;
    virtual void sendFeedback(std::uint32_t message) = 0;
};
