/*
 * Checks that the built-in synth joins the MIDI output as one more device and takes messages
 * without blocking. The fixture builds a TMidiOutput over a JoinedMidiBackend that combines an
 * in-memory backend with two named ports and a SynthMidiBackend around a shared offline engine.
 * The fixture keeps `stack` as a raw pointer into the memory backend, so sends that reach it can
 * still be counted after ownership moves into the output. The last test sends from two threads
 * while the engine starts and renders, then compares one final note with a fresh reference render.
 */
#include "JoinedMidiBackend.h"
#include "MemoryMidiBackend.h"
#include "SynthEngine.h"
#include "SynthMidiBackend.h"
#include "SynthRender.h"
#include "TMidiOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

class SynthPortTest : public ::testing::Test
{
protected:
    // Shared with the synth backend so the test can still ask isStarted and waitUntilReady after
    // the output owns that backend.
    std::shared_ptr<SynthEngine> engine = std::make_shared<SynthEngine>(SynthRender::offline());
    MemoryMidiBackend* stack = nullptr;
    std::unique_ptr<TMidiOutput> output;

    void SetUp() override
    {
        auto memory = std::make_unique<MemoryMidiBackend>(
            std::vector<std::string>{"Midi Through", "Other Synth"});
        // Taken before the move; it stays valid because the output, which ends up owning the
        // memory backend, lives as long as the fixture.
        stack = memory.get();
        output = std::make_unique<TMidiOutput>(std::make_unique<JoinedMidiBackend>(
            std::move(memory), std::make_unique<SynthMidiBackend>(engine)));
    }
};

TEST_F(SynthPortTest, TheBuiltInSynthIsListedAfterThePortsWhoseIndexesStay)
{
    // Two memory ports plus the built-in synth.
    EXPECT_EQ(output->DeviceCount(), 3);
    struct Case
    {
        int id;
        const char* name;
        bool toStack;
    };
    // The synth takes id 2, after the memory ports, so ports 0 and 1 keep their indexes;
    // VirtualPort is also served by the memory backend. A false toStack means the send must go to
    // the synth instead.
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
        // This fails only for the synth row when the engine is not started, so opening the synth
        // must start it; memory ports pass either way.
        EXPECT_EQ(engine->isStarted(), engine->isStarted() || !c.toStack);
        output->CloseDevice();
    }
    output->setProductName(QString::fromLatin1(SynthEngine::Name));
    // A lookup by name maps back to the synth's id.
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
    // The two sends above went in before readiness; only this wait is bounded, by 30 s.
    EXPECT_TRUE(engine->waitUntilReady(std::chrono::seconds(30)));
    output->CloseDevice();
    // A closed device rejects sends with an exception.
    EXPECT_THROW(output->SendShortMessage(0x90, 60, 100), std::exception);
}

} // namespace

namespace {

TEST(SynthEngineThreads, TwoThreadsSendWhileItStartsAndRenders)
{
    // The window and the MIDI input's thread both send; the first messages
    // arrive while the font still loads.
    SynthEngine engine(SynthRender::offline());
    std::atomic<bool> go{false};
    // Both senders spin on `go`, which is set only after start(), so their first messages arrive
    // while the font may still be loading.
    const auto sender = [&engine, &go](unsigned char channel) {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < 500; ++i) {
            // CC7 cycles through i % 128 (i = 499 gives 115), and the note alternates velocity 90
            // and velocity 0, which acts as a note-off.
            const unsigned char volume[] = {static_cast<unsigned char>(0xB0 | channel), 7,
                                            static_cast<unsigned char>(i % 128)};
            engine.send(volume, sizeof volume);
            const unsigned char note[] = {static_cast<unsigned char>(0x90 | channel), 60,
                                          static_cast<unsigned char>(i % 2 ? 0 : 90)};
            engine.send(note, sizeof note);
        }
        // Each thread's final volume is 99; if a thread's messages were reordered, a different CC7
        // value could end up last.
        const unsigned char last[] = {static_cast<unsigned char>(0xB0 | channel), 7, 99};
        engine.send(last, sizeof last);
    };
    std::thread a(sender, 0), b(sender, 1);
    engine.start();
    go = true;
    // 32 buffers of 256 frames: one stereo pair for each of the 16 channel groups.
    std::vector<std::vector<float>> out(32, std::vector<float>(256));
    std::vector<float*> buffers;
    for (auto& o : out)
        buffers.push_back(o.data());
    while (!engine.isReady())
        std::this_thread::yield();
    // Rendering runs while the senders may still be sending; a zero return is success.
    for (int block = 0; block < 200; ++block)
        ASSERT_EQ(engine.render(256, 0, nullptr, int(buffers.size()), buffers.data()), 0);
    a.join();
    b.join();
    // Every message reached the engine in each thread's order: the last
    // volume of each channel is the one it sent last.
    SynthRender render; // a reference: a note at CC7 99 on a fresh engine
    render.send({0xB0, 7, 99});
    render.send({0x90, 60, 90});
    render.render(0.2);
    // Silencing and rendering one block clears voices left over from the race before the final
    // notes.
    engine.silence();
    engine.render(256, 0, nullptr, int(buffers.size()), buffers.data());
    for (unsigned char channel : {0, 1}) {
        const unsigned char note[] = {static_cast<unsigned char>(0x90 | channel), 60, 90};
        engine.send(note, sizeof note);
    }
    // 8820 frames is 0.2 s at 44100 Hz, the same length as the reference render.
    std::vector<std::vector<float>> tail(32, std::vector<float>(8820));
    for (std::size_t i = 0; i < tail.size(); ++i)
        buffers[i] = tail[i].data();
    ASSERT_EQ(engine.render(8820, 0, nullptr, int(buffers.size()), buffers.data()), 0);
    for (int group : {0, 1}) {
        double sum = 0;
        for (int side : {0, 1})
            for (float x : tail[std::size_t(2 * group + side)])
                sum += double(x) * x;
        // Group g is buffers 2g and 2g+1. The mean square over both sides (2 × 8820 samples) in dB
        // must be within 1 dB of the reference's channel 0.
        EXPECT_NEAR(10.0 * std::log10(sum / (2.0 * 8820)), render.level(0), 1.0) << group;
    }
}

} // namespace
