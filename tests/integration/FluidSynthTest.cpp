#include "ConsolePorts.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "TMidiOutput.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString SoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

// FluidSynth reading MIDI from JACK and rendering into nothing: the file
// audio driver needs no sound hardware. With -v it prints every channel
// message it receives; its command shell on standard input answers
// "channels" with the preset of each channel.
class FluidSynthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(SoundFont)) << "timgm6mb-soundfont is not installed";
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        fluid = std::make_unique<ProcessGuard>(
            QStringLiteral("fluidsynth"),
            QStringList{QStringLiteral("-v"), QStringLiteral("-m"), QStringLiteral("jack"),
                        QStringLiteral("-a"), QStringLiteral("file"), QStringLiteral("-o"),
                        QStringLiteral("audio.file.name=/dev/null"), QStringLiteral("-o"),
                        QStringLiteral("audio.file.type=raw"), QStringLiteral("-o"),
                        QStringLiteral("midi.jack.id=tarn-fluid"), SoundFont},
            server.environment());
        ASSERT_TRUE(fluid->start()) << fluid->errorText().toStdString();
        fluidPort = server.waitForPortMatching(QRegularExpression(QStringLiteral("^tarn-fluid:")));
        ASSERT_FALSE(fluidPort.isEmpty())
            << server.errorText().toStdString() << fluid->output().toStdString();
    }

    // The preset name FluidSynth reports for channel 2 (counted from 0).
    QString channel2Preset()
    {
        const qsizetype before = fluid->output().size();
        fluid->write("channels\n");
        static const QRegularExpression line(QStringLiteral(R"(chan 2, ([^\n]*)\n)"));
        QString preset;
        fluid->waitForOutput([&](const QString& text) {
            const QRegularExpressionMatch match = line.match(text, before);
            if (match.hasMatch())
                preset = match.captured(1).trimmed();
            return match.hasMatch();
        });
        return preset;
    }

    std::unique_ptr<ProcessGuard> fluid;
    QString fluidPort;
    // Declared last so that it stops first (see JackServer).
    JackServer server;
};

TEST_F(FluidSynthTest, PlaysWhatIsSent)
{
    TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
    ASSERT_TRUE(waitUntilListed(out, fluidPort)) << "never listed";
    out.setProductName(fluidPort);
    ASSERT_TRUE(openAndWait(out)) << out.errorText().toStdString();
    // FluidSynth registers its port a moment before it runs; the console
    // connects once it does.
    ASSERT_TRUE(server.waitForConnection(ConsoleOutPort, fluidPort))
        << server.errorText().toStdString();
    const QString startPreset = channel2Preset();

    out.SendShortMessage(0xB2, 0x07, 0x64);
    out.SendShortMessage(0xC2, 0x05, 0x00);
    static const QRegularExpression received(
        QStringLiteral(R"(cc\s+2\s+7\s+100\s*\n.*prog\s+2\s+0\s+5\s*\n)"),
        QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(fluid->waitForOutput([](const QString& text) {
        return received.match(text).hasMatch();
    })) << fluid->output().toStdString();
    const QString changedPreset = channel2Preset();
    EXPECT_NE(changedPreset, startPreset);

    // GM System On puts every channel back on its first preset.
    const std::uint8_t gmSystemOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    out.SendLongMessage(gmSystemOn, sizeof gmSystemOn);
    EXPECT_TRUE(out.CloseDevice());
    // The close returns at once; what was sent leaves before the port goes.
    QString closedPreset = channel2Preset();
    for (QDeadlineTimer deadline(20000); closedPreset != startPreset && !deadline.hasExpired();)
        closedPreset = channel2Preset();
    EXPECT_EQ(closedPreset, startPreset) << fluid->output().toStdString();
    EXPECT_TRUE(fluid->isRunning());
}

} // namespace
