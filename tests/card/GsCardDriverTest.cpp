/*
 * Tests GsCardDriver, which turns each SetEffectParameter exchange into one GS data-set SysEx sent
 * to a SysExSink. The fixture installs the driver on a CardDriverHost with a RecordingSysExSink,
 * and sendOne clears the sink, sets one parameter through CardCalls and returns the single message
 * recorded. Parameters 30 to 39 map to reverb and chorus addresses, and values clamp at 7F, with
 * programs clamping at 7. Any other parameter number, or any other message, sends nothing.
 */
#include "GsCardDriver.h"

#include "CardCalls.h"
#include "CardDriverHost.h"
#include "GsEffectMessage.h"
#include "RecordingSysExSink.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Bytes = RecordingSysExSink::Bytes;

class GsCardDriverTest : public ::testing::Test
{
protected:
    GsCardDriverTest() { host.install(CardDriverName, std::make_unique<GsCardDriver>(sink)); }

    // The one message one parameter sends.
    Bytes sendOne(std::uint32_t parameter, std::uint32_t value)
    {
        sink.messages.clear();
        CardCalls::setEffectParameter(host, parameter, value);
        EXPECT_EQ(sink.messages.size(), 1u);
        // Returning an empty message when nothing arrived lets the comparison fail without reading
        // front() of an empty list.
        return sink.messages.empty() ? Bytes{} : sink.messages.front();
    }

    RecordingSysExSink sink;
    CardDriverHost host;
};

// Only the address, value and checksum change; the bytes before them and the closing F7 are the
// same in every case.
Bytes dataSet(std::uint8_t address, std::uint8_t value, std::uint8_t checksum)
{
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, address, value, checksum, 0xF7};
}

TEST_F(GsCardDriverTest, EveryParameterBecomesOneDataSet)
{
    struct Case
    {
        std::uint32_t parameter;
        std::uint32_t value;
        Bytes expected;
    };
    // The checksum is 128 minus the sum of bytes 5 to 8, taken mod 128. For parameter 30 at value
    // 64: 0x40 + 0x01 + 0x33 + 0x40 = 180, 180 mod 128 = 52, and 128 - 52 = 76, which is 0x4C.
    const Case cases[] = {
        // reverb level
        {30, 0, dataSet(0x33, 0x00, 0x0C)},
        {30, 64, dataSet(0x33, 0x40, 0x4C)},
        {30, 127, dataSet(0x33, 0x7F, 0x0D)},
        // reverb program: 0..7, higher goes out as 7
        {31, 0, dataSet(0x30, 0x00, 0x0F)},
        {31, 64, dataSet(0x30, 0x07, 0x08)},
        {31, 127, dataSet(0x30, 0x07, 0x08)},
        // reverb time
        {32, 0, dataSet(0x34, 0x00, 0x0B)},
        {32, 64, dataSet(0x34, 0x40, 0x4B)},
        {32, 127, dataSet(0x34, 0x7F, 0x0C)},
        // reverb feedback
        {33, 0, dataSet(0x35, 0x00, 0x0A)},
        {33, 64, dataSet(0x35, 0x40, 0x4A)},
        {33, 127, dataSet(0x35, 0x7F, 0x0B)},
        // chorus level
        {34, 0, dataSet(0x3A, 0x00, 0x05)},
        {34, 64, dataSet(0x3A, 0x40, 0x45)},
        {34, 127, dataSet(0x3A, 0x7F, 0x06)},
        // chorus program; 40 01 38 07 sums to 128: checksum 0, not 128
        {35, 0, dataSet(0x38, 0x00, 0x07)},
        {35, 64, dataSet(0x38, 0x07, 0x00)},
        {35, 127, dataSet(0x38, 0x07, 0x00)},
        // chorus delay
        {36, 0, dataSet(0x3C, 0x00, 0x03)},
        {36, 64, dataSet(0x3C, 0x40, 0x43)},
        {36, 127, dataSet(0x3C, 0x7F, 0x04)},
        // chorus feedback
        {37, 0, dataSet(0x3B, 0x00, 0x04)},
        {37, 64, dataSet(0x3B, 0x40, 0x44)},
        {37, 127, dataSet(0x3B, 0x7F, 0x05)},
        // chorus rate
        {38, 0, dataSet(0x3D, 0x00, 0x02)},
        {38, 64, dataSet(0x3D, 0x40, 0x42)},
        {38, 127, dataSet(0x3D, 0x7F, 0x03)},
        // chorus depth
        {39, 0, dataSet(0x3E, 0x00, 0x01)},
        {39, 64, dataSet(0x3E, 0x40, 0x41)},
        {39, 127, dataSet(0x3E, 0x7F, 0x02)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << " value " << c.value);
        const Bytes sent = sendOne(c.parameter, c.value);
        EXPECT_EQ(sent, c.expected);
        ASSERT_EQ(sent.size(), GsEffectMessage::Size);
        EXPECT_EQ((sent[5] + sent[6] + sent[7] + sent[8] + sent[9]) % 128, 0)
            << "address, data and checksum sum to 0 in seven bits";
    }
}

TEST_F(GsCardDriverTest, NoDataByteAbove7F)
{
    // Every value above 127, up to the largest 32-bit value, goes out as 7F, or as 7 for a
    // program.
    for (std::uint32_t value : {128u, 200u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(sendOne(30, value), dataSet(0x33, 0x7F, 0x0D));
        EXPECT_EQ(sendOne(35, value), dataSet(0x38, 0x07, 0x00));
    }
}

TEST_F(GsCardDriverTest, OtherNumbersSendNothing)
{
    // 29 and 40 lie just outside the mapped range 30 to 39.
    for (std::uint32_t parameter : {0u, 29u, 40u, 0xFFFFFFFFu}) {
        CardCalls::setEffectParameter(host, parameter, 10);
        EXPECT_TRUE(sink.messages.empty()) << parameter;
    }
    // A message without a block, or another message, sends nothing either.
    const DriverHandle handle = host.OpenDriver(CardDriverName);
    // SetEffectParameter with no block, and GetFirmwareVersion, both answer 0 and send nothing.
    EXPECT_EQ(host.SendDriverMessage(handle, 0x42F0, 1, 0), 0);
    EXPECT_EQ(host.SendDriverMessage(handle, 0x42C1, 1, 0), 0);
    host.CloseDriver(handle);
    EXPECT_TRUE(sink.messages.empty());
}

} // namespace
