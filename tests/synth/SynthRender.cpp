/*
 * Implements the measuring harness. offline() builds options with no audio driver and one stereo
 * output group per MIDI channel. The constructor starts the engine and waits up to 30 s for it.
 * render() pulls fixed-size blocks into per-group and effect buffers, and the level functions turn
 * those buffers into RMS dBFS. Each render reallocates the buffers, so a measure reflects only the
 * latest render, and render must run before any level is read.
 */
#include "SynthRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

std::string SynthRender::smallFont()
{
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

SynthOptions SynthRender::offline(const std::string& soundFont)
{
    SynthOptions options;
    options.soundFont = soundFont;
    // With no driver the engine produces audio only when render() asks for it.
    options.audioDriver = "none";
    options.audioGroups = Channels;
    options.sampleRate = SampleRate;
    return options;
}

SynthRender::SynthRender(const SynthOptions& options)
    : m_engine(std::make_unique<SynthEngine>(options))
{
    m_engine->start();
    m_ready = m_engine->waitUntilReady(std::chrono::seconds(30));
    EXPECT_TRUE(m_ready) << "the built-in synth did not start";
}

void SynthRender::send(std::initializer_list<unsigned char> bytes)
{
    m_engine->send(bytes.begin(), bytes.size());
}

void SynthRender::render(double seconds)
{
    // For example, 0.2 s gives 8820 frames; a fractional frame is truncated.
    const int frames = int(seconds * SampleRate);
    // 32 zeroed buffers (16 groups × left/right), rebuilt on every call.
    m_out.assign(2 * Channels, std::vector<float>(std::size_t(frames), 0.0f));
    for (auto& fx : m_fx)
        fx.assign(std::size_t(frames), 0.0f);
    constexpr int Block = 64;
    std::vector<float*> out(m_out.size());
    std::array<float*, 4> fx{};
    // Steps through in 64-frame blocks, with a shorter final block: 8820 = 137 × 64 + 52, so the
    // last n is 52.
    for (int done = 0; done < frames; done += Block) {
        const int n = std::min(Block, frames - done);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = m_out[i].data() + done;
        for (std::size_t i = 0; i < fx.size(); ++i)
            fx[i] = m_fx[i].data() + done;
        // The four effect buffers are read back as reverb left/right (0, 1) and chorus left/right
        // (2, 3).
        ASSERT_EQ(m_engine->render(n, int(fx.size()), fx.data(), int(out.size()), out.data()), 0);
    }
}

double SynthRender::dbfs(const std::vector<float>& a, const std::vector<float>* b)
{
    double sum = 0;
    std::size_t count = a.size();
    for (float x : a)
        sum += double(x) * x;
    if (b) {
        for (float x : *b)
            sum += double(x) * x;
        count += b->size();
    }
    // An empty or all-zero buffer would give log10(0); -200 stands for silence instead.
    if (count == 0 || sum <= 0)
        return -200.0;
    // For example, a constant amplitude of 0.1 has a mean square of 0.01, which gives -20 dBFS.
    return 10.0 * std::log10(sum / double(count));
}

double SynthRender::level(int group) const
{
    // Group n is rendered into buffers 2n (left) and 2n+1 (right).
    return dbfs(m_out[std::size_t(2 * group)], &m_out[std::size_t(2 * group + 1)]);
}

double SynthRender::leftLevel(int group) const
{
    return dbfs(m_out[std::size_t(2 * group)], nullptr);
}

double SynthRender::rightLevel(int group) const
{
    return dbfs(m_out[std::size_t(2 * group + 1)], nullptr);
}

double SynthRender::reverbLevel() const
{
    return dbfs(m_fx[0], &m_fx[1]);
}

double SynthRender::chorusLevel() const
{
    return dbfs(m_fx[2], &m_fx[3]);
}
