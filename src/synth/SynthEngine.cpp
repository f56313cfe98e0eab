/*
 * Wraps a FluidSynth instance that is built on a background thread started by start(). setUp
 * creates the settings and the synth, loads a font, sends a GS reset and opens an audio driver,
 * then replays the messages that arrived meanwhile and marks the engine ready. Until then send
 * stores each message in m_waiting, length-prefixed, under m_mutex; once ready, sends go straight
 * to play. Text read from other threads (font, driver, problem, last FluidSynth error) sits under
 * m_textMutex. FluidSynth's log callback sends errors either to the engine setting up on that
 * thread or to the one whose audio plays. Without an audio driver, render lets a host pull samples
 * instead.
 */
#include "SynthEngine.h"

#include "SoundFontLocator.h"

#include <QLoggingCategory>

#include <fluidsynth.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

Q_LOGGING_CATEGORY(lcSynth, "tarnovelle.synth")

// GS reset, for device id 16 (0x10): the one reset that keeps FluidSynth in
// GS mode. "GM System On" would make it ignore every later GS message.
constexpr unsigned char GsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                     0x00, 0x7F, 0x00, 0x41, 0xF7};

constexpr int ChannelCount = 16;
// Cap on m_waiting in bytes, counting each message's 3-byte length prefix.
constexpr std::size_t WaitingLimit = 256 * 1024;

// The engine whose set-up runs on this thread: FluidSynth's errors go to it.
thread_local SynthEngine* t_settingUp = nullptr;
// The engine whose audio plays: an error from the audio thread is about it.
std::atomic<SynthEngine*> s_playing{nullptr};
std::once_flag s_logOnce;

// Gives how many bytes the first message takes, judged by its status byte: sysex takes the whole
// buffer, program change and channel pressure take 2, and everything else takes 3. send() uses the
// smaller of this and the buffer size.
std::size_t messageLength(const unsigned char* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    if (bytes[0] == 0xF0)
        return size;
    switch (bytes[0] & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    default:
        return 3;
    }
}

// Where the audio goes when the setting says "auto": the sound server of the
// desktop (PipeWire or PulseAudio), JACK first when the MIDI stack is JACK,
// else ALSA directly.
std::vector<std::string> audioDrivers(const SynthOptions& options)
{
    // An explicit driver name is the only one tried; "none" is turned away earlier, in startAudio.
    if (options.audioDriver != "auto" && !options.audioDriver.empty())
        return {options.audioDriver};
    std::vector<std::string> drivers;
    std::string stack = options.midiStack;
    // Case-folded, so "JACK" or "Jack" also puts jack first.
    std::transform(stack.begin(), stack.end(), stack.begin(), ::tolower);
    if (stack == "jack")
        drivers.push_back("jack");
    for (const char* d : {"pipewire", "pulseaudio", "alsa"})
        drivers.emplace_back(d);
    return drivers;
}

bool driverBuiltIn(fluid_settings_t* settings, const std::string& name)
{
    struct Search
    {
        const std::string& name;
        bool found = false;
    } search{name};
    // Asks FluidSynth for the names its audio.driver setting accepts, so drivers not built in are
    // skipped without an error.
    fluid_settings_foreach_option(settings, "audio.driver", &search,
                                  [](void* data, const char*, const char* option) {
                                      auto* s = static_cast<Search*>(data);
                                      if (s->name == option)
                                          s->found = true;
                                  });
    return search.found;
}

} // namespace

SynthEngine::SynthEngine(SynthOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    // Process-wide set-up, done only by the first engine: the log functions are global to
    // FluidSynth and point at the static log, which finds its engine through t_settingUp or
    // s_playing.
    std::call_once(s_logOnce, [] {
        // PulseAudio must not start a server of its own on a machine without
        // one; set here, before any thread of ours reads the environment.
        qputenv("PULSE_NO_SPAWN", "1");
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, &SynthEngine::log, nullptr);
    });
}

SynthEngine::~SynthEngine()
{
    // The set-up thread uses this object, so it must finish before anything is freed.
    if (m_setUp.joinable())
        m_setUp.join();
    SynthEngine* self = this;
    // Clears s_playing only if it still names this engine, so another engine's registration stays.
    s_playing.compare_exchange_strong(self, nullptr);
    // The audio thread stops before the synth it renders goes.
    if (m_audio)
        delete_fluid_audio_driver(m_audio);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

void SynthEngine::log(int level, const char* message, void*)
{
    // Debug output is discarded; info and warnings only go to the debug log.
    if (level == FLUID_DBG)
        return;
    if (level == FLUID_INFO || level == FLUID_WARN) {
        qCDebug(lcSynth) << message;
        return;
    }
    qCDebug(lcSynth) << "error:" << message;
    // On the set-up thread an error belongs to that engine's current step; tryFont and startAudio
    // clear m_lastError before each call whose failure they report.
    if (SynthEngine* engine = t_settingUp) {
        // The first error of a step says most (later ones only say it failed).
        std::lock_guard lock(engine->m_textMutex);
        if (engine->m_lastError.empty())
            engine->m_lastError = message;
        return;
    }
    // An error about the audio while playing: the device has gone (the JACK
    // server stopped, the card was unplugged).
    QString text = QString::fromUtf8(message).toLower();
    const bool aboutAudio = text.contains(QLatin1String("jack")) ||
                            text.contains(QLatin1String("audio")) ||
                            text.contains(QLatin1String("alsa")) ||
                            text.contains(QLatin1String("pulse")) ||
                            text.contains(QLatin1String("pipewire"));
    if (SynthEngine* engine = s_playing.load(); engine && aboutAudio) {
        // exchange makes the report happen once per engine, however many errors follow.
        if (!engine->m_audioLostSaid.exchange(true)) {
            {
                std::lock_guard lock(engine->m_textMutex);
                engine->m_problem = std::string("the audio device has gone (") + message + ")";
            }
            engine->say(std::string("The built-in synth's audio device has gone: nothing is "
                                    "heard (") +
                        message + ")");
        }
    }
}

void SynthEngine::say(const std::string& text)
{
    qCInfo(lcSynth) << text.c_str();
    emit news(QString::fromStdString(text));
}

void SynthEngine::start()
{
    // Repeated calls start only one set-up thread.
    if (m_started)
        return;
    m_started = true;
    m_setUp = std::thread([this] { setUp(); });
}

bool SynthEngine::waitUntilReady(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Also returns early when set-up failed; the result is false then, and on timeout.
    m_readyCondition.wait_for(lock, timeout, [this] { return isReady() || m_failed; });
    return isReady();
}

void SynthEngine::setUp()
{
    t_settingUp = this;
    m_settings = new_fluid_settings();
    // audio-groups and audio-channels both get the clamped count: 0 becomes 1, and 200 becomes
    // 128.
    const int groups = std::clamp(m_options.audioGroups, 1, 128);
    // The device id has to match the one GsReset addresses.
    fluid_settings_setint(m_settings, "synth.device-id", 16);
    fluid_settings_setstr(m_settings, "synth.midi-bank-select", "gs");
    fluid_settings_setint(m_settings, "synth.audio-groups", groups);
    fluid_settings_setint(m_settings, "synth.audio-channels", groups);
    fluid_settings_setint(m_settings, "synth.effects-groups", 1);
    fluid_settings_setnum(m_settings, "synth.sample-rate", m_options.sampleRate);
    fluid_settings_setint(m_settings, "synth.reverb.active", 1);
    fluid_settings_setint(m_settings, "synth.chorus.active", 1);
    // A renderer that is never asked must not run the synth's own threads.
    fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
    m_synth = new_fluid_synth(m_settings);
    // A failure here ends set-up for good: m_failed wakes waitUntilReady and makes later send
    // calls discard, and the queued messages are thrown away.
    if (!m_synth) {
        std::string why;
        {
            std::lock_guard lock(m_textMutex);
            m_problem = "the synthesizer could not be created (" + m_lastError + ")";
            why = m_lastError;
        }
        t_settingUp = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_failed = true;
            m_waiting.clear();
        }
        m_readyCondition.notify_all();
        say("The built-in synth could not start (" + why + "): nothing is heard");
        return;
    }

    // FluidSynth's default modulators send a fifth of a voice to the reverb
    // and chorus at CC91 / CC93 = 127 (an amount of 200 in 0.1 %). The knobs
    // should reach a full send at 127, as on a GS module, so the amount is
    // 1000: linear, unipolar, 0 at CC = 0.
    for (const auto& [cc, destination] : {std::pair{91, GEN_REVERBSEND}, {93, GEN_CHORUSSEND}}) {
        fluid_mod_t* mod = new_fluid_mod();
        fluid_mod_set_source1(mod, cc,
                              FLUID_MOD_CC | FLUID_MOD_LINEAR | FLUID_MOD_UNIPOLAR |
                                  FLUID_MOD_POSITIVE);
        fluid_mod_set_source2(mod, FLUID_MOD_NONE, FLUID_MOD_GC);
        fluid_mod_set_dest(mod, destination);
        fluid_mod_set_amount(mod, 1000.0);
        fluid_synth_add_default_mod(m_synth, mod, FLUID_SYNTH_OVERWRITE);
        delete_fluid_mod(mod);
    }

    loadFont();
    // The reset goes without its leading F0 and trailing F7, the framing fluid_synth_sysex does
    // not take; play() strips incoming sysex the same way.
    fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(GsReset) + 1, int(sizeof GsReset) - 2,
                      nullptr, nullptr, nullptr, 0);
    // Audio starts after the font and the reset. A missing font or driver still lets set-up
    // finish, so queued messages are still replayed.
    startAudio();
    t_settingUp = nullptr;

    // What was sent meanwhile is played in order, then sends go straight in.
    std::lock_guard lock(m_mutex);
    // The replay and the ready flag happen under m_mutex, so a send racing with them waits and
    // then plays after the queue, keeping order. Effects stored by setReverb or setChorus before
    // ready are applied first.
    applyEffects();
    for (std::size_t i = 0; i < m_waiting.size();) {
        // Each record is a 3-byte little-endian length, then the message: a 2-byte program change
        // is stored as 02 00 00 C0 nn.
        const std::size_t length = m_waiting[i] | std::size_t(m_waiting[i + 1]) << 8 |
                                   std::size_t(m_waiting[i + 2]) << 16;
        play(m_waiting.data() + i + 3, length);
        i += 3 + length;
    }
    m_waiting.clear();
    m_waiting.shrink_to_fit();
    m_ready.store(true, std::memory_order_release);
    m_readyCondition.notify_all();
    emit readyChanged();
}

bool SynthEngine::tryFont(const std::string& path, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Each check gives its own reason text, which loadFont puts into its messages.
    if (!fs::exists(path, error)) {
        why = "it does not exist";
        return false;
    }
    if (fs::is_directory(path, error)) {
        why = "it is a folder";
        return false;
    }
    // Opening the file catches a permission problem; errno's text becomes the reason.
    if (std::ifstream probe(path, std::ios::binary); !probe) {
        why = std::strerror(errno);
        return false;
    }
    {
        std::lock_guard lock(m_textMutex);
        // Cleared so the reason below carries only errors from loading this file.
        m_lastError.clear();
    }
    if (!fluid_is_soundfont(path.c_str())) {
        why = "it is not a sound font";
        return false;
    }
    if (fluid_synth_sfload(m_synth, path.c_str(), 1) == FLUID_FAILED) {
        std::lock_guard lock(m_textMutex);
        why = m_lastError.empty() ? "it is damaged or cut short"
                                  : "it is damaged or cut short: " + m_lastError;
        return false;
    }
    return true;
}

void SynthEngine::loadFont()
{
    const std::string found = SoundFontLocator::firstInstalled(SoundFontLocator::systemFolders());
    std::string why;
    std::string loaded;
    // A named font that cannot be used falls back to the first installed system font, with a
    // notice; otherwise m_problem keeps why the named one failed.
    if (!m_options.soundFont.empty()) {
        if (tryFont(m_options.soundFont, why)) {
            loaded = m_options.soundFont;
        } else if (!found.empty() && found != m_options.soundFont && tryFont(found, why)) {
            loaded = found;
            say("The sound font " + m_options.soundFont + " cannot be used (" + why + "): the built-in synth plays " + found);
        } else {
            std::lock_guard lock(m_textMutex);
            m_problem = "the sound font " + m_options.soundFont + " cannot be used (" + why + ")";
        }
    } else if (found.empty()) {
        std::lock_guard lock(m_textMutex);
        m_problem = "no sound font is installed";
    } else if (tryFont(found, why)) {
        loaded = found;
    } else {
        std::lock_guard lock(m_textMutex);
        m_problem = "the sound font " + found + " cannot be used (" + why + ")";
    }
    std::string problem;
    {
        std::lock_guard lock(m_textMutex);
        m_soundFont = loaded;
        problem = m_problem;
    }
    // Only a missing font is announced here; the fallback case has already said which font plays.
    if (loaded.empty())
        say("The built-in synth has no sound: " + problem + " (choose one with the soundFont setting)");
}

void SynthEngine::startAudio()
{
    // With "none" no driver is opened, which is the case that render() serves.
    if (m_options.audioDriver == "none")
        return;
    if (!m_options.jackClientName.empty())
        fluid_settings_setstr(m_settings, "audio.jack.id", m_options.jackClientName.c_str());
    fluid_settings_setint(m_settings, "audio.jack.autoconnect", 1);
    fluid_settings_setint(m_settings, "audio.period-size", 256);
    fluid_settings_setint(m_settings, "audio.periods", 2);
    std::string tried;
    for (const std::string& driver : audioDrivers(m_options)) {
        // Drivers this FluidSynth lacks are skipped silently and do not appear in tried.
        if (!driverBuiltIn(m_settings, driver))
            continue;
        {
            std::lock_guard lock(m_textMutex);
            m_lastError.clear();
        }
        // m_lastError was cleared just before, so the text added to tried is this driver's own,
        // e.g. "jack: ...; pulseaudio".
        fluid_settings_setstr(m_settings, "audio.driver", driver.c_str());
        if (fluid_audio_driver_t* audio = new_fluid_audio_driver(m_settings, m_synth)) {
            m_audio = audio;
            // From here on, the log callback treats audio errors as this engine losing its device.
            s_playing.store(this);
            std::lock_guard lock(m_textMutex);
            m_audioDriver = driver;
            return;
        }
        std::lock_guard lock(m_textMutex);
        tried += (tried.empty() ? "" : "; ") + driver +
                 (m_lastError.empty() ? std::string() : ": " + m_lastError);
    }
    {
        std::lock_guard lock(m_textMutex);
        // An earlier font problem is kept; m_problem holds only the first problem.
        if (m_problem.empty())
            m_problem = "no audio device (" + (tried.empty() ? "no audio driver" : tried) + ")";
    }
    say("No audio device for the built-in synth: nothing is heard (" +
        (tried.empty() ? std::string("no audio driver") : tried) + ")");
}

void SynthEngine::applyEffects()
{
    fluid_synth_set_reverb_group_roomsize(m_synth, -1, m_reverb.roomSize);
    fluid_synth_set_reverb_group_damp(m_synth, -1, m_reverb.damping);
    fluid_synth_set_reverb_group_width(m_synth, -1, m_reverb.width);
    fluid_synth_set_reverb_group_level(m_synth, -1, m_reverb.level);
    fluid_synth_set_chorus_group_nr(m_synth, -1, m_chorus.voices);
    fluid_synth_set_chorus_group_level(m_synth, -1, m_chorus.level);
    fluid_synth_set_chorus_group_speed(m_synth, -1, m_chorus.speed);
    fluid_synth_set_chorus_group_depth(m_synth, -1, m_chorus.depth);
    fluid_synth_set_chorus_group_type(m_synth, -1, m_chorus.wave == SynthChorus::Wave::Sine
                                                       ? FLUID_CHORUS_MOD_SINE
                                                       : FLUID_CHORUS_MOD_TRIANGLE);
}

void SynthEngine::send(const unsigned char* bytes, std::size_t size)
{
    // A buffer holding more than one short message is cut to the first: 5 bytes starting with C0
    // are sent as 2.
    size = std::min(size, messageLength(bytes, size));
    if (size == 0)
        return;
    if (isReady()) [[likely]] {
        play(bytes, size);
        return;
    }
    std::lock_guard lock(m_mutex);
    // Checked again under the lock, since set-up may have finished between the first check and
    // taking the lock.
    if (isReady()) {
        play(bytes, size);
        return;
    }
    if (m_failed)
        return;
    // Kept until the font is in; a flood beyond the limit is dropped (the
    // newest go: the console's refreshes send everything again).
    if (m_waiting.size() + size + 3 > WaitingLimit)
        return;
    m_waiting.push_back(static_cast<unsigned char>(size));
    m_waiting.push_back(static_cast<unsigned char>(size >> 8));
    m_waiting.push_back(static_cast<unsigned char>(size >> 16));
    m_waiting.insert(m_waiting.end(), bytes, bytes + size);
}

void SynthEngine::play(const unsigned char* bytes, std::size_t size)
{
    if (!m_synth)
        return;
    const int status = bytes[0];
    if (status == 0xF0) {
        // A sysex that does not end in F7 is ignored.
        if (size >= 2 && bytes[size - 1] == 0xF7)
            fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(bytes) + 1, int(size) - 2,
                              nullptr, nullptr, nullptr, 0);
        return;
    }
    // Other system messages and one-byte buffers are dropped; a first byte below 0x80 reaches the
    // default case and is ignored too.
    if (status >= 0xF0 || size < 2)
        return;
    const int channel = status & 0x0F;
    const int d1 = bytes[1];
    // A 2-byte message gets 0 as its second data byte.
    const int d2 = size > 2 ? bytes[2] : 0;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(m_synth, channel, d1);
        break;
    case 0x90:
        fluid_synth_noteon(m_synth, channel, d1, d2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(m_synth, channel, d1, d2);
        break;
    case 0xB0:
        fluid_synth_cc(m_synth, channel, d1, d2);
        // All Notes Off ends the channel's sound now, not after its release.
        if (d1 == 123)
            fluid_synth_all_sounds_off(m_synth, channel);
        break;
    case 0xC0:
        fluid_synth_program_change(m_synth, channel, d1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(m_synth, channel, d1);
        break;
    case 0xE0:
        // Pitch bend joins two 7-bit bytes, low byte first: d1 0 and d2 64 give 8192, the centre.
        fluid_synth_pitch_bend(m_synth, channel, d1 | d2 << 7);
        break;
    default:
        break;
    }
}

void SynthEngine::silence()
{
    // Before ready there is no sound to stop; queued messages are left as they are.
    if (!isReady())
        return;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        fluid_synth_all_notes_off(m_synth, channel);
        fluid_synth_all_sounds_off(m_synth, channel);
    }
}

void SynthEngine::setReverb(const SynthReverb& reverb)
{
    std::lock_guard lock(m_mutex);
    m_reverb = reverb;
    // Before ready the values are only stored; setUp applies them.
    if (isReady())
        applyEffects();
}

void SynthEngine::setChorus(const SynthChorus& chorus)
{
    std::lock_guard lock(m_mutex);
    m_chorus = chorus;
    if (isReady())
        applyEffects();
}

SynthReverb SynthEngine::reverb() const
{
    std::lock_guard lock(m_mutex);
    // Before ready the stored values are returned. After that, group 0's values come back as the
    // synth reports them, though the setters wrote every group (-1).
    if (!isReady())
        return m_reverb;
    SynthReverb r;
    fluid_synth_get_reverb_group_roomsize(m_synth, 0, &r.roomSize);
    fluid_synth_get_reverb_group_damp(m_synth, 0, &r.damping);
    fluid_synth_get_reverb_group_width(m_synth, 0, &r.width);
    fluid_synth_get_reverb_group_level(m_synth, 0, &r.level);
    return r;
}

SynthChorus SynthEngine::chorus() const
{
    std::lock_guard lock(m_mutex);
    if (!isReady())
        return m_chorus;
    SynthChorus c;
    int type = 0;
    fluid_synth_get_chorus_group_nr(m_synth, 0, &c.voices);
    fluid_synth_get_chorus_group_level(m_synth, 0, &c.level);
    fluid_synth_get_chorus_group_speed(m_synth, 0, &c.speed);
    fluid_synth_get_chorus_group_depth(m_synth, 0, &c.depth);
    fluid_synth_get_chorus_group_type(m_synth, 0, &type);
    c.wave = type == FLUID_CHORUS_MOD_SINE ? SynthChorus::Wave::Sine : SynthChorus::Wave::Triangle;
    return c;
}

int SynthEngine::render(int frames, int nfx, float** fx, int nout, float** out)
{
    // Pulling samples is refused (-1) before ready and while an audio driver plays the synth
    // itself.
    if (!isReady() || m_audio)
        return -1;
    return fluid_synth_process(m_synth, frames, nfx, fx, nout, out);
}

std::string SynthEngine::version()
{
    return fluid_version_str();
}

void SynthEngine::version(int& major, int& minor, int& micro)
{
    fluid_version(&major, &minor, &micro);
}

std::string SynthEngine::soundFont() const
{
    std::lock_guard lock(m_textMutex);
    return m_soundFont;
}

std::string SynthEngine::audioDriver() const
{
    std::lock_guard lock(m_textMutex);
    return m_audioDriver;
}

std::string SynthEngine::problem() const
{
    std::lock_guard lock(m_textMutex);
    return m_problem;
}
