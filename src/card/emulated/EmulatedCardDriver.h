#pragma once

#include "CardDriver.h"
#include "EffectParameterBlock.h"

#include <vector>

// A card for tests: answers the queries with the values a test sets and
// keeps every message and a copy of every parameter block it was sent.
// Only tests link it.
class EmulatedCardDriver : public CardDriver
{
public:
    struct Answers
    {
        DriverResult cardReference = 0x5A01;
        DriverResult vxdVersion = 0;
        DriverResult driverVersion = 0;
        DriverResult activeCardCount = 0;
        // Given only when asked with the card reference; 0 otherwise.
        DriverResult firmwareVersion = 0;
    };

    struct Message
    {
        std::uint32_t message = 0;
        DriverParam param1 = 0;
        DriverParam param2 = 0;
        bool open = false; // sent between an open and its close
    };

    Answers answers;

    void open() override;
    void close() override;
    DriverResult driverMessage(std::uint32_t message, DriverParam param1,
                               DriverParam param2) override;

    const std::vector<Message>& messages() const { return m_messages; }
    // Copies taken while SetEffectParameter ran, in order.
    const std::vector<EffectParameterBlock>& blocks() const { return m_blocks; }
    int openCount() const { return m_opens; }
    int closeCount() const { return m_closes; }
    void clear();

private:
    std::vector<Message> m_messages;
    std::vector<EffectParameterBlock> m_blocks;
    int m_opens = 0;
    int m_closes = 0;
};
