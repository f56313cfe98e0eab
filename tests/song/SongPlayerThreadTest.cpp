// The song player's thread against the GUI thread's gestures, on the memory
// port: built for ThreadSanitizer as well (scripts/sanitize tsan).
#include "MemoryMidiBackend.h"
#include "MidiThru.h"
#include "Mixer.h"
#include "RecordingMidiSink.h"
#include "SmfBuilder.h"
#include "SongPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <bitset>
#include <random>

namespace {

using smf::Bytes;
using smf::operator+;

// A millisecond a tick: a controller on channel 0 and a level on channel 1
// every tick, for 200 ms.
QByteArray denseSong()
{
    Bytes track = smf::tempo(0, 1000000);
    for (unsigned char t = 0; t < 200; ++t)
        track = track + Bytes{0x00, 0xB0, 74, static_cast<unsigned char>(t % 128), 0x01, 0xB1, 7,
                              static_cast<unsigned char>(t % 128)};
    const Bytes file = smf::file(0, 1000, {track + smf::EndOfTrack});
    return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

void turn(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

TEST(SongPlayerThread, GesturesWhilePlayingLeaveEveryMessageWholeAndStopForGood)
{
    MemoryMidiBackend output({"Synth"}, 1 << 18);
    output.open(0);
    RecordingMidiSink sink;
    Mixer mixer(sink);
    MidiThru thru(output);
    // Channel 1's level is held back, as for a muted strip.
    std::bitset<128> level;
    level.set(7);
    thru.hold(1, level);

    SongPlayer player(output, mixer, &thru);
    ASSERT_TRUE(player.available());
    ASSERT_TRUE(player.loadData(denseSong(), QStringLiteral("dense.mid")));
    player.setLoop(true);
    player.play();
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        switch (random() % 5) {
        case 0: player.seek(std::int64_t(random() % 200) * 1000); break;
        case 1: player.setLoop(random() % 2 == 0); break;
        case 2: player.pause(); break;
        case 3: player.play(); break;
        default: thru.hold(1, (random() % 2) ? level : std::bitset<128>{}); break;
        }
        turn(int(random() % 4));
    }
    thru.hold(1, level);
    player.setLoop(true);
    player.play();
    turn(20);
    player.stop();
    const std::size_t count = output.messageCount();
    turn(20);
    // Nothing leaves once stopped.
    EXPECT_EQ(output.messageCount(), count);
    EXPECT_GT(count, 0u);
    for (const Bytes& m : output.messages()) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_TRUE(m[0] == 0xB0 || m[0] == 0xB1) << int(m[0]);
    }
    // Every stop and pause sent what Panic sends through the Mixer.
    ASSERT_GE(sink.sent.size(), 16u);
    EXPECT_EQ(sink.sent.back(), (RecordingMidiSink::Message{0xBF, 123, 0}));
}

TEST(SongPlayerThread, AHeldLevelNeverLeavesButTheStripKeepsIt)
{
    MemoryMidiBackend output({"Synth"});
    output.open(0);
    RecordingMidiSink sink;
    Mixer mixer(sink);
    mixer.ResetValuesToDefault(MixerAspect::All);
    MidiThru thru(output);
    std::bitset<128> level;
    level.set(7);
    thru.hold(1, level);
    SongPlayer player(output, mixer, &thru);
    ASSERT_TRUE(player.loadData(denseSong(), QStringLiteral("dense.mid")));
    player.play();
    QDeadlineTimer deadline(10000);
    while (player.state() == SongPlayer::State::Playing && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(player.state(), SongPlayer::State::Stopped);
    const auto messages = output.messages();
    EXPECT_EQ(messages.size(), 200u);
    for (const Bytes& m : messages)
        EXPECT_EQ(m[0], 0xB0);
    // Strip 1 followed the held level (the last one: 199 % 128).
    EXPECT_EQ(mixer.strip(1).FaderValue, 71);
}

} // namespace
