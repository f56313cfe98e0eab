#pragma once

#include "SynthEffects.h"
#include "SynthOptions.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

// The built-in GS synthesizer over libfluidsynth: the only class that knows
// FluidSynth. It answers GS SysEx for device id 16, starts with a GS reset,
// makes CC91 / CC93 = 127 a full reverb / chorus send, and plays through the
// desktop's audio (or nowhere: it still runs without an audio device).
//
// start() sets it up on a thread of its own, since loading a large font takes
// a second or more; what is sent meanwhile waits and is played in order once
// the font is in. send() may be called from any thread.
class SynthEngine : public QObject
{
    Q_OBJECT
public:
    // What the engine calls itself in the port list and the status line.
    static constexpr const char* Name = "Tarnovelle Synth (built-in)";

    explicit SynthEngine(SynthOptions options, QObject* parent = nullptr);
    ~SynthEngine() override;

    // Begins setting up (once; later calls do nothing).
    void start();
    bool isStarted() const { return m_started; }
    bool isReady() const { return m_ready.load(std::memory_order_acquire); }
    // Waits until set up; only tests, benches and the close wait.
    bool waitUntilReady(std::chrono::milliseconds timeout);

    // One complete MIDI message, byte for byte as a port would get it:
    // channel messages and SysEx (F0 .. F7). All Notes Off (CC123) silences
    // the channel at once: its notes do not ring out.
    void send(const unsigned char* bytes, std::size_t size);
    // Every sound stops at once on every channel.
    void silence();

    void setReverb(const SynthReverb& reverb);
    void setChorus(const SynthChorus& chorus);
    // What the engine uses now (what was set, before it is ready).
    SynthReverb reverb() const;
    SynthChorus chorus() const;

    // Renders `frames` into the buffers (added to them), as fluid_synth_process:
    // `out` holds a left and a right buffer per audio group, `fx` reverb left,
    // right, chorus left, right. Only for an engine without an audio driver.
    int render(int frames, int nfx, float** fx, int nout, float** out);

    // "2.3.1": the library's version; its parts.
    static std::string version();
    static void version(int& major, int& minor, int& micro);

    // Known once ready.
    std::string soundFont() const;
    // The audio driver playing, or empty when there is none.
    std::string audioDriver() const;
    // Why nothing is heard, or empty when all is well.
    std::string problem() const;

signals:
    // Something the musician should know (the font or audio failed, the
    // audio device went); emitted on the engine's or the audio thread.
    void news(const QString& text);
    void readyChanged();

private:
    void setUp();
    void loadFont();
    bool tryFont(const std::string& path, std::string& why);
    void startAudio();
    void applyEffects();
    void play(const unsigned char* bytes, std::size_t size);
    void say(const std::string& text);
    static void log(int level, const char* message, void* data);

    SynthOptions m_options;
    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_audio_driver_t* m_audio = nullptr;
    std::thread m_setUp;
    bool m_started = false;
    std::atomic<bool> m_ready{false};

    // Guards the messages waiting for the engine and the effects chosen.
    mutable std::mutex m_mutex;
    std::condition_variable m_readyCondition;
    std::vector<unsigned char> m_waiting;
    SynthReverb m_reverb;
    SynthChorus m_chorus;
    bool m_failed = false;
    // Guards the texts below; FluidSynth's log takes it, never m_mutex.
    mutable std::mutex m_textMutex;
    std::string m_soundFont;
    std::string m_audioDriver;
    std::string m_problem;
    // FluidSynth's errors while a step runs, for the status line.
    std::string m_lastError;
    std::atomic<bool> m_audioLostSaid{false};
};
