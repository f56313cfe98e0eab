/*
 * Console-level tests of the built-in synth as a MIDI output. They check which output opens at
 * start and is remembered, that card calls reach the engine only while it is selected, and that
 * switching outputs, Panic, MIDI Reset and stopping a song leave no note sounding. Each test
 * starts the console through ConsoleFixture with a list of in-memory ports. It measures the engine
 * by rendering into its buffers directly.
 */
#include "CardCalls.h"
#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "SmfBuilder.h"
#include "SongCommands.h"
#include "SongPlayer.h"
#include "SynthEngine.h"
#include "SynthRender.h"
#include "TMidiOutput.h"
#include "TQXEdit.h"
#include "TSettingsBox.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

const char* const Synth = SynthEngine::Name;

// A console that offers the built-in synth (rendering offline, one stereo
// buffer per channel) beside the in-memory ports.
class BuiltInSynthTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        m_synth = SynthRender::offline();
    }
    void writeSettings(const QByteArray& text)
    {
        QFile f(settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The level of channel 1 over the next 0.2 s, in dBFS; after `settle` s
    // (a voice stopped at once still fades over a block or two).
    double channelOneLevel(double settle = 0.0)
    {
        SynthEngine& engine = *m_form->synth();
        EXPECT_TRUE(engine.waitUntilReady(std::chrono::seconds(30)));
        // 32 buffers of 8820 frames each: one stereo pair for each of 16 channels, 0.2 s at 44100
        // Hz.
        std::vector<std::vector<float>> out(32, std::vector<float>(8820, 0.0f));
        std::vector<float*> buffers;
        for (auto& b : out)
            buffers.push_back(b.data());
        // The settling render's output is thrown away, because the buffers are zeroed before the
        // measured render.
        if (settle > 0) {
            EXPECT_EQ(engine.render(int(settle * 44100), 0, nullptr, int(buffers.size()),
                                    buffers.data()),
                      0);
        }
        for (auto& b : out)
            std::fill(b.begin(), b.end(), 0.0f);
        EXPECT_EQ(engine.render(8820, 0, nullptr, int(buffers.size()), buffers.data()), 0);
        // The tiny floor keeps log10 finite on pure silence. It gives about -342 dBFS over 17640
        // samples, well under the -150 thresholds.
        double sum = 1e-30;
        // Only buffers 0 and 1, channel one's left and right, are summed; the result is their mean
        // square over 2 x 8820 samples.
        for (int i : {0, 1})
            for (float x : out[std::size_t(i)])
                sum += double(x) * x;
        return 10.0 * std::log10(sum / (2.0 * 8820));
    }
    void chooseOutput(const QString& name)
    {
        // The settings dialog is modal, so its handler is queued before the menu action opens it.
        // The handler picks the output by its text and clicks Button2.
        onNextModal([name](QWidget* w) {
            auto* box = qobject_cast<TSettingsBox*>(w);
            ASSERT_NE(box, nullptr);
            box->cmbOutput->setCurrentIndex(box->cmbOutput->findText(name));
            QTest::mouseClick(box->Button2, Qt::LeftButton);
        });
        m_form->menu()->Settings1->trigger();
    }
};

TEST_F(BuiltInSynthTest, AtStartTheCardsPortOrARememberedOneElseTheBuiltInSynth)
{
    struct Case
    {
        const char* name;
        QByteArray settings;
        std::vector<std::string> ports;
        const char* opened;
    };
    const Case cases[] = {
        {"first start", "", {"Midi Through", "Other Synth"}, Synth},
        {"first start without ports", "", {}, Synth},
        {"the card's port", "", {"Midi Through", "ZPK64L MIDI Play"}, "ZPK64L MIDI Play"},
        {"remembered by name",
         "[General]\nVersion=220199060\nselectedMidiOutput=0\nselectedMidiOutputName=Other Synth\n",
         {"Midi Through", "Other Synth"}, "Other Synth"},
        {"remembered built-in synth",
         "[General]\nVersion=220199060\nselectedMidiOutput=5\nselectedMidiOutputName=Tarnovelle Synth (built-in)\n",
         {"Midi Through", "Other Synth"}, Synth},
        {"remembered index without a name", "[General]\nVersion=220199060\nselectedMidiOutput=1\n",
         {"Midi Through", "Other Synth"}, "Other Synth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no form and no settings file, so one case's saved choice cannot
        // leak into the next.
        if (m_form)
            m_form->close();
        m_form.reset();
        QFile::remove(settingsFile());
        if (!c.settings.isEmpty())
            writeSettings(c.settings);
        start(c.ports);
        EXPECT_TRUE(m_form->MidiOutput1->isOpen());
        EXPECT_EQ(m_form->MidiOutput1->ProductName(), QLatin1String(c.opened));
        EXPECT_EQ(m_form->MidiOutText->String_(), QLatin1String(c.opened));
        EXPECT_EQ(m_form->onBuiltInSynth(), QLatin1String(c.opened) == QLatin1String(Synth));
        m_form->close();
        // Closing the form writes the settings, and reading them back checks that the opened
        // output's name was stored.
        EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("selectedMidiOutputName").toString(),
                  QLatin1String(c.opened));
    }
}

TEST_F(BuiltInSynthTest, OnTheBuiltInSynthTheCardIsTheEngine)
{
    start({"Other Synth"});
    CardReport report = CardCalls::queryCard(m_form->card());
    EXPECT_TRUE(report.cardFound());
    EXPECT_EQ(report.activeCardCount, 1);
    // The reverb level knob reaches the engine.
    CardCalls::setEffectParameter(m_form->card(), 30, 127);
    EXPECT_DOUBLE_EQ(m_form->synth()->reverb().level, 1.0);

    chooseOutput(QStringLiteral("Other Synth"));
    ASSERT_EQ(m_form->MidiOutput1->ProductName(), "Other Synth");
    report = CardCalls::queryCard(m_form->card());
    EXPECT_FALSE(report.cardFound()) << "a port's synth is a GS synth, not a card";
}

TEST_F(BuiltInSynthTest, SwitchingOutputsLeavesNoNoteHangingOnEitherSide)
{
    start({"Other Synth"});
    ASSERT_TRUE(m_form->synth()->waitUntilReady(std::chrono::seconds(30)));
    // Channel one's fader is raised so its test note rises above the -50 dBFS check.
    m_form->mixer().moveFader(0, 100);
    m_form->mixer().playTestNote(0);
    ASSERT_GT(channelOneLevel(), -50.0);

    // To the port: the synth left is silent at once.
    chooseOutput(QStringLiteral("Other Synth"));
    ASSERT_EQ(m_form->MidiOutput1->ProductName(), "Other Synth");
    // The 0.01 s settle lets a stopped voice finish fading before the level is measured.
    EXPECT_LT(channelOneLevel(0.01), -150.0);

    // Back: the port left gets what Panic sends, All Notes Off on every channel.
    m_form->mixer().playTestNote(0);
    clearSent();
    chooseOutput(QString::fromLatin1(Synth));
    ASSERT_TRUE(m_form->onBuiltInSynth());
    ByteList panic;
    // Panic is expected as controller 123 with value 0 on status bytes 0xB0..0xBF, one for each of
    // the 16 channels.
    for (int c = 0; c < 16; ++c)
        panic.push_back({static_cast<unsigned char>(0xB0 + c), 123, 0});
    ByteList sentNow = sent();
    EXPECT_EQ(sentNow, panic);
    // Waiting past the test note's length lets its pending Note Off be delivered while the form
    // still exists.
    QTest::qWait(Mixer::TestNoteLength + 100); // the test note's Note Off goes to the synth
}

TEST_F(BuiltInSynthTest, AllNotesOffAndResetAllControllersSilenceItAtOnce)
{
    start({});
    // Both commands run the same scenario: sound a note, trigger the command, then expect silence.
    for (QAction* command : {m_form->menu()->Panic1, m_form->menu()->MidiReset1}) {
        SCOPED_TRACE(command->text().toStdString());
        m_form->mixer().moveFader(0, 100);
        m_form->mixer().playTestNote(0);
        ASSERT_GT(channelOneLevel(), -50.0);
        command->trigger();
        EXPECT_LT(channelOneLevel(0.01), -150.0);
    }
}

// A song plays on the built-in synth (the player's sends go to the engine
// from its thread), the synth sounds, and Stop silences it at once.
TEST_F(BuiltInSynthTest, ASongSoundsOnTheBuiltInSynthUntilItStops)
{
    using smf::operator+;
    start({});
    ASSERT_TRUE(m_form->onBuiltInSynth());
    ASSERT_TRUE(m_form->menu()->PlayMidiFile1->isEnabled());
    // A level and a note that lasts ten seconds.
    const smf::Bytes song = smf::file(
        0, 1000, {smf::tempo(0, 1000000) + smf::Bytes{0x00, 0x90, 60, 100, 0x00, 0xB0, 7, 90} +
                  smf::delta(10000) + smf::Bytes{0x80, 60, 0} + smf::EndOfTrack});
    const QString path = m_dir.filePath(QStringLiteral("note.mid"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(song.data()), qint64(song.size()));
    }
    ASSERT_TRUE(m_form->synth()->waitUntilReady(std::chrono::seconds(30)));
    SongPlayer& player = m_form->songs()->player();
    ASSERT_TRUE(m_form->songs()->playFile(path));
    // The note has left once the strip shows the level after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->mixer().strip(0).FaderValue == 90; }, 5000));
    EXPECT_GT(channelOneLevel(), -50.0);
    player.stop();
    // Stop must silence the engine at once: after a 10 ms settle the level is below -150 dBFS.
    EXPECT_LT(channelOneLevel(0.01), -150.0);
}

} // namespace
