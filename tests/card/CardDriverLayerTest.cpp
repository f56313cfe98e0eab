/*
 * Tests the layer that reaches a card driver through CardDriverHost, where a driver is installed
 * under a name, opened for a handle, sent numbered messages and closed. CardCalls wraps these
 * steps into complete exchanges for setting an effect parameter and for querying the card.
 * EmulatedCardDriver records each message with its first parameter, whether it was open, its open
 * and close counts and the parameter blocks it received. Further tests cover
 * EffectParameterBlock's byte layout, CardVersion's split of a result into words, a host with a
 * missing or replaced driver, and createCardDriver choosing a driver from the setting.
 */
#include "CardCalls.h"
#include "CardDriverFactory.h"
#include "CardDriverHost.h"
#include "CardVersion.h"
#include "EffectParameterBlock.h"
#include "EmulatedCardDriver.h"
#include "NullCardDriver.h"
#include "RecordingSysExSink.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Message = EmulatedCardDriver::Message;

class CardDriverLayerTest : public ::testing::Test
{
protected:
    // install returns the driver it now holds as a base reference, which is cast back so the tests
    // can read the emulator's records; the host keeps ownership.
    CardDriverLayerTest()
        : card(static_cast<EmulatedCardDriver&>(
              host.install(CardDriverName, std::make_unique<EmulatedCardDriver>())))
    {
    }

    // Message numbers and first parameters, in the order sent.
    std::vector<std::pair<std::uint32_t, DriverParam>> sent() const
    {
        std::vector<std::pair<std::uint32_t, DriverParam>> out;
        for (const Message& m : card.messages())
            out.emplace_back(m.message, m.param1);
        return out;
    }

    CardDriverHost host;
    EmulatedCardDriver& card;
};

TEST_F(CardDriverLayerTest, EffectParameterIsOneCompleteExchange)
{
    // The value GetCardHandle returns must come back as the first parameter of SetEffectParameter.
    card.answers.cardReference = 0x7700;
    CardCalls::setEffectParameter(host, 36, 99);

    const std::vector<std::pair<std::uint32_t, DriverParam>> expected = {
        {17087, 1},      // GetCardHandle for the first card
        {17136, 0x7700}, // SetEffectParameter on that card
    };
    EXPECT_EQ(sent(), expected);
    for (const Message& m : card.messages())
        EXPECT_TRUE(m.open) << "message " << m.message << " sent outside open and close";
    EXPECT_EQ(card.openCount(), 1);
    EXPECT_EQ(card.closeCount(), 1);
    // A host open count of 0 after the exchange means the handle was closed again.
    EXPECT_EQ(host.openCount(), 0);
    ASSERT_EQ(card.blocks().size(), 1u);
    EXPECT_EQ(card.blocks()[0].parameter(), 36u);
    EXPECT_EQ(card.blocks()[0].value(), 99u);
}

TEST_F(CardDriverLayerTest, CardQueryAsksInOrderAndPassesTheCardReference)
{
    // The values fill the answers in order: card reference, driver (vxd) version, driver version,
    // active card count, firmware version; the checks below pair them up.
    card.answers = {0x1234, 0x0203, 0x04050000, 2, 0x0107};
    const CardReport report = CardCalls::queryCard(host);

    const std::vector<std::pair<std::uint32_t, DriverParam>> expected = {
        {17087, 1},      // GetCardHandle
        {17085, 0},      // GetVxdVersion
        {17084, 0},      // GetDriverVersion
        {17086, 0},      // GetActiveCardCount
        {17089, 0x1234}, // GetFirmwareVersion of the card
    };
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(report.vxdVersion, 0x0203);
    EXPECT_EQ(report.driverVersion, 0x04050000);
    EXPECT_EQ(report.activeCardCount, 2);
    EXPECT_EQ(report.firmwareVersion, 0x0107);
    EXPECT_TRUE(report.cardFound());
    EXPECT_EQ(card.closeCount(), 1);
}

// The parameter goes first as four bytes, lowest first, then the value the same way: 0x01020304
// becomes 04 03 02 01. read turns the eight bytes back into both numbers.
TEST(EffectParameterBlock, IsTwoLittleEndianWords)
{
    struct Case
    {
        std::uint32_t parameter, value;
        std::array<std::uint8_t, 8> bytes;
    };
    const Case cases[] = {
        {30, 0, {0x1E, 0, 0, 0, 0, 0, 0, 0}},
        {39, 127, {0x27, 0, 0, 0, 0x7F, 0, 0, 0}},
        {35, 7, {0x23, 0, 0, 0, 0x07, 0, 0, 0}},
        {0x01020304, 0xA0B0C0D0, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const EffectParameterBlock block(c.parameter, c.value);
        EXPECT_EQ(block.bytes(), c.bytes);
        const EffectParameterBlock copy = EffectParameterBlock::read(c.bytes.data());
        EXPECT_EQ(copy.parameter(), c.parameter);
        EXPECT_EQ(copy.value(), c.value);
    }
}

// Each 16-bit half prints as its high byte, a dot and its low byte in decimal: 0x010A gives
// "1.10", and 0x04000203 gives "2.3" from its low word and "4.0" from its high word.
TEST(CardVersion, ReadsEitherHalfOfAResult)
{
    struct Case
    {
        DriverResult result;
        const char* low;
        const char* high;
    };
    const Case cases[] = {
        {0x0000010A, "1.10", "0.0"},        {0x010A0000, "0.0", "1.10"}, {0x04000203, "2.3", "4.0"},
        {0xFFFFFFFF, "255.255", "255.255"}, {0, "0.0", "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(CardVersion::fromLowWord(c.result).text(), c.low);
        EXPECT_EQ(CardVersion::fromHighWord(c.result).text(), c.high);
    }
}

// Only a driver installed under another name exists, so OpenDriver returns 0 and every call on
// that handle answers 0.
TEST(CardDriverHost, NoDriverMeansEveryAnswerIsZero)
{
    CardDriverHost host;
    host.install("other.drv", std::make_unique<EmulatedCardDriver>());

    const DriverHandle handle = host.OpenDriver(CardDriverName);
    EXPECT_EQ(handle, 0u);
    // These are the same message numbers as the decimal ones above, written in hex: 0x42BF is
    // 17087, 0x42BD 17085, 0x42BC 17084, 0x42BE 17086, 0x42C1 17089 and 0x42F0 17136.
    for (std::uint32_t message : {0x42BF, 0x42BD, 0x42BC, 0x42BE, 0x42C1, 0x42F0})
        EXPECT_EQ(host.SendDriverMessage(handle, message, 1, 0), 0) << message;
    EXPECT_EQ(host.CloseDriver(handle), 0);
    EXPECT_FALSE(CardCalls::queryCard(host).cardFound());
}

TEST(CardDriverHost, ClosedHandleReachesNoDriver)
{
    CardDriverHost host;
    auto& card = static_cast<EmulatedCardDriver&>(
        host.install("ZPKAUDIO.DRV", std::make_unique<EmulatedCardDriver>()));
    card.answers.activeCardCount = 3;

    const DriverHandle handle = host.OpenDriver(CardDriverName); // names ignore case
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(host.SendDriverMessage(handle, 0x42BE, 0, 0), 3);
    // The first close returns 1; after it the handle reaches nothing, and the driver's own close
    // count stays at 1.
    EXPECT_EQ(host.CloseDriver(handle), 1);
    EXPECT_EQ(host.SendDriverMessage(handle, 0x42BE, 0, 0), 0);
    EXPECT_EQ(host.CloseDriver(handle), 0) << "a second close is not a second close";
    EXPECT_EQ(card.closeCount(), 1);
}

TEST(CardDriverHost, ReplacingADriverClosesTheOldOne)
{
    // The replaced driver is destroyed; it reports its closes on the way out.
    struct WatchedCard : EmulatedCardDriver
    {
        int* closesAtEnd = nullptr;
        ~WatchedCard() override { *closesAtEnd = closeCount(); }
    };
    int closesAtEnd = -1;
    auto watched = std::make_unique<WatchedCard>();
    watched->closesAtEnd = &closesAtEnd;

    CardDriverHost host;
    host.install(CardDriverName, std::move(watched));
    const DriverHandle handle = host.OpenDriver(CardDriverName);
    // Installing under the same name destroys the old driver, and its destructor records one
    // close, so the open handle was closed first and now answers 0.
    host.install(CardDriverName, std::make_unique<NullCardDriver>());

    EXPECT_EQ(closesAtEnd, 1);
    EXPECT_EQ(host.SendDriverMessage(handle, 0x42BF, 1, 0), 0);
    EXPECT_EQ(host.openCount(), 0);
}

TEST(CardDriverFactory, SettingPicksTheDriver)
{
    struct Case
    {
        const char* setting;
        std::size_t sysExSent;
        DriverResult cardReference;
    };
    // With "none" nothing is sent and GetCardHandle answers 0; with any other setting the GS
    // driver sends one SysEx and answers 1. In every case the query reports zeros and no card.
    const Case cases[] = {
        {"none", 0, 0}, {"gs", 1, 1}, {"", 1, 1}, // anything else: the default, the GS synth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        RecordingSysExSink sink;
        CardDriverHost host;
        host.install(CardDriverName, createCardDriver(c.setting, sink));

        CardCalls::setEffectParameter(host, 30, 100);
        EXPECT_EQ(sink.messages.size(), c.sysExSent);
        const DriverHandle handle = host.OpenDriver(CardDriverName);
        EXPECT_EQ(host.SendDriverMessage(handle, 0x42BF, 1, 0), c.cardReference);
        host.CloseDriver(handle);
        const CardReport report = CardCalls::queryCard(host);
        EXPECT_EQ(report.vxdVersion, 0);
        EXPECT_EQ(report.driverVersion, 0);
        EXPECT_EQ(report.activeCardCount, 0);
        EXPECT_FALSE(report.cardFound()) << "there is no card to ask";
    }
}

} // namespace
