#include "GuiSession.h"
#include "JackAudioMeter.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The built-in synth plays into the session's JACK server; a meter of the
// test's own records its audio ports.
class GuiBuiltInSynth : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiSession::Options options;
        options.accessibility = true;
        options.settings = {QStringLiteral("selectedMidiOutputName=Tarnovelle Synth (built-in)"),
                            QStringLiteral("audioDriver=jack"),
                            QStringLiteral("soundFont=/usr/share/sounds/sf2/TimGM6mb.sf2")};
        ASSERT_TRUE(session.start(options)) << session.error().toStdString();
        ASSERT_TRUE(session.waitForPort(QStringLiteral("Tarnovelle Synth:left"))) << session.diagnosis();
        meter = std::make_unique<JackAudioMeter>();
        ASSERT_TRUE(meter->error().isEmpty()) << meter->error().toStdString();
        bool ok = false;
        for (const char* side : {"left", "right"}) {
            session.tool(QStringLiteral("jack_connect"),
                         {QStringLiteral("Tarnovelle Synth:") + QLatin1String(side),
                          QStringLiteral("tarn-audio-meter:") + QLatin1String(side)},
                         &ok);
            ASSERT_TRUE(ok) << session.diagnosis();
        }
    }

    // "Play test note" from strip 1's popup; the level of the note's first
    // 300 ms in dBFS (-200 when nothing sounds within 2 s).
    double playTestNote()
    {
        // Silence first, so the note is measured from its start.
        EXPECT_TRUE(waitUntil([this] { return quietFor(0.2); }, 10000));
        const std::uint32_t mark = meter->periods();
        EXPECT_TRUE(session.click(QPoint(31, 500), 3)) << session.error().toStdString();
        // The popup holds the keyboard once shown. "Play test note" comes
        // before "Learn MIDI" and "Forget MIDI"; Up skips the latter while
        // nothing is bound (disabled), so the second Up lands on it.
        const QString pid = QString::number(session.programPid());
        EXPECT_TRUE(waitUntil(
            [&] {
                const QString windows = session.tool(
                    QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     pid, QStringLiteral("--name"), QString()});
                return windows.split(u'\n', Qt::SkipEmptyParts).size() >= 2;
            },
            5000));
        bool ok = false;
        session.tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"),
                                                 QStringLiteral("Up"), QStringLiteral("Return")},
                     &ok);
        EXPECT_TRUE(ok) << session.diagnosis();
        const double perSecond = double(meter->sampleRate()) / meter->periodFrames();
        const auto window = std::uint32_t(std::lround(0.3 * perSecond));
        // The note and its release have played out after 2 s of audio.
        const auto twoSeconds = std::uint32_t(std::lround(2.0 * perSecond));
        EXPECT_TRUE(waitUntil([&] { return meter->periods() > mark + twoSeconds; }, 20000));
        const std::uint32_t onset = meter->firstAbove(mark, -100.0);
        if (onset == ~0u)
            return -200.0;
        return meter->level(onset, onset + window);
    }

    bool quietFor(double seconds)
    {
        const double perSecond = double(meter->sampleRate()) / meter->periodFrames();
        const auto n = std::uint32_t(seconds * perSecond);
        const std::uint32_t now = meter->periods();
        return now > n && meter->level(now - n, now) < -100.0;
    }

    GuiSession session;
    std::unique_ptr<JackAudioMeter> meter;
};

TEST_F(GuiBuiltInSynth, TheTestNoteSoundsFollowsTheFaderAndStopsWhenMuted)
{
    const double full = playTestNote();
    ASSERT_GT(full, -60.0) << "strip 1's test note is heard\n" << session.diagnosis();

    // Fader 1 to 50: GM volume is 40 log10(cc / 127), so 100 (the synth's
    // default) to 50 is about 12 dB down.
    bool ok = false;
    session.accessible({QStringLiteral("set"), QStringLiteral("Fader 1"), QStringLiteral("100")}, &ok);
    ASSERT_TRUE(ok) << session.diagnosis();
    const double at100 = playTestNote();
    session.accessible({QStringLiteral("set"), QStringLiteral("Fader 1"), QStringLiteral("50")}, &ok);
    ASSERT_TRUE(ok) << session.diagnosis();
    const double at50 = playTestNote();
    EXPECT_NEAR(at50 - at100, 40.0 * std::log10(50.0 / 100.0), 2.0);
    RecordProperty("test_note_dbfs", std::to_string(full));
    RecordProperty("fader_100_to_50_db", std::to_string(at50 - at100));

    session.accessible({QStringLiteral("press"), QStringLiteral("Mute 1")}, &ok);
    ASSERT_TRUE(ok) << session.diagnosis();
    EXPECT_EQ(playTestNote(), -200.0) << "a muted strip plays no test note";

    // The audio device goes while the console runs: said once, and the
    // console stays usable.
    meter.reset();
    session.stopServer();
    const QString gone = QStringLiteral("Status=The built-in synth's audio device has gone");
    QString said;
    EXPECT_TRUE(waitUntil([&] {
        said = session.accessible({QStringLiteral("said"), QStringLiteral("Status")}).trimmed();
        return said.startsWith(gone);
    })) << said.toStdString();
    session.accessible({QStringLiteral("press"), QStringLiteral("Mute 1")}, &ok);
    EXPECT_TRUE(ok) << session.diagnosis();
}

} // namespace
