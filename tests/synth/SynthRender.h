#pragma once

#include "SynthEngine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// A built-in synth without audio, rendering each MIDI channel into its own
// stereo buffer (channel n into group n) and the reverb and chorus into
// theirs, for measuring.
class SynthRender
{
public:
    static constexpr int Channels = 16;
    static constexpr double SampleRate = 44100.0;

    // The small GM font the console's run script installs.
    static std::string smallFont();
    static SynthOptions offline(const std::string& soundFont = smallFont());

    explicit SynthRender(const SynthOptions& options = offline());

    SynthEngine& engine() { return *m_engine; }
    // Started and ready (fails the test if not).
    bool ready() const { return m_ready; }

    void send(std::initializer_list<unsigned char> bytes);
    // Renders `seconds`; the measures below cover this render only.
    void render(double seconds);

    // Root mean square level of channel group `group` (left and right), in dBFS;
    // -200 for silence.
    double level(int group) const;
    double leftLevel(int group) const;
    double rightLevel(int group) const;
    // Level of the reverb (or chorus) return, in dBFS.
    double reverbLevel() const;
    double chorusLevel() const;

private:
    static double dbfs(const std::vector<float>& a, const std::vector<float>* b);

    std::unique_ptr<SynthEngine> m_engine;
    bool m_ready = false;
    std::vector<std::vector<float>> m_out;
    std::array<std::vector<float>, 4> m_fx;
};
