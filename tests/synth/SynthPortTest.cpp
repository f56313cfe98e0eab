#include "JoinedMidiBackend.h"
#include "MemoryMidiBackend.h"
#include "SynthEngine.h"
#include "SynthMidiBackend.h"
#include "SynthRender.h"
#include "TMidiOutput.h"

#include <gtest/gtest.h>

namespace {

class SynthPortTest : public ::testing::Test
{
protected:
    std::shared_ptr<SynthEngine> engine = std::make_shared<SynthEngine>(SynthRender::offline());
    MemoryMidiBackend* stack = nullptr;
    std::unique_ptr<TMidiOutput> output;

    void SetUp() override
    {
        auto memory = std::make_unique<MemoryMidiBackend>(
            std::vector<std::string>{"Midi Through", "Other Synth"});
        stack = memory.get();
        output = std::make_unique<TMidiOutput>(std::make_unique<JoinedMidiBackend>(
            std::move(memory), std::make_unique<SynthMidiBackend>(engine)));
    }
};

TEST_F(SynthPortTest, TheBuiltInSynthIsListedAfterThePortsWhoseIndexesStay)
{
    EXPECT_EQ(output->DeviceCount(), 3);
    struct Case
    {
        int id;
        const char* name;
        bool toStack;
    };
    for (const Case& c : {Case{0, "Midi Through", true}, Case{1, "Other Synth", true},
                          Case{2, SynthEngine::Name, false},
                          Case{MidiBackend::VirtualPort, "Tarnovelle Out", true}}) {
        SCOPED_TRACE(c.name);
        output->setDeviceID(c.id);
        EXPECT_EQ(output->ProductName(), QString::fromLatin1(c.name));
        ASSERT_TRUE(output->OpenDevice());
        const std::size_t before = stack->messageCount();
        output->SendShortMessage(0xB0, 7, 100);
        EXPECT_EQ(stack->messageCount() - before, c.toStack ? 1u : 0u);
        EXPECT_EQ(engine->isStarted(), engine->isStarted() || !c.toStack);
        output->CloseDevice();
    }
    output->setProductName(QString::fromLatin1(SynthEngine::Name));
    EXPECT_EQ(output->DeviceID(), 2);
}

TEST_F(SynthPortTest, OpeningTheBuiltInSynthNeverWaitsForItsFont)
{
    output->setProductName(QString::fromLatin1(SynthEngine::Name));
    ASSERT_TRUE(output->OpenDevice());
    EXPECT_TRUE(engine->isStarted());
    // Sends are taken while the font loads.
    output->SendShortMessage(0x90, 60, 100);
    output->SendShortMessage(0x80, 60, 0);
    EXPECT_TRUE(engine->waitUntilReady(std::chrono::seconds(30)));
    output->CloseDevice();
    EXPECT_THROW(output->SendShortMessage(0x90, 60, 100), std::exception);
}

} // namespace
