// The song player against a real JACK server: a song on sixteen channels
// with a tempo change, played by the console to a JACK client of the test's
// own, arrives whole, in the song's order, each message where the tempo map
// puts it; the faders follow it, and a fader moved meanwhile still sends.
// How close to its time each message comes is measured by bench/song, not
// here.
#include "FaderSection.h"
#include "JackMidiRecorder.h"
#include "JackServer.h"
#include "SixteenChannelSong.h"
#include "SongCommands.h"
#include "SongPlayer.h"
#include "TForm1.h"
#include "TMidiOutput.h"
#include "TQXSlider.h"
#include "backends/jack/JackMidiBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TEST(SongPlayerJack, ASixteenChannelSongWithATempoChangeReachesAJackClientInTime)
{
    // Declared first, stopped last (see JackServer).
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    JackMidiRecorder recorder(QStringLiteral("tarn-song"));
    ASSERT_TRUE(recorder.isOpen()) << recorder.errorText().toStdString();

    QTemporaryDir dir;
    {
        // The recorder's input is the only port: stored as the chosen one.
        QSettings stored(dir.filePath(QStringLiteral("Tarnovelle.conf")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Version"), 220199060);
        stored.setValue(QStringLiteral("selectedMidiOutput"), 0);
    }
    ConsoleOptions options;
    options.backend = std::make_unique<JackMidiBackend>();
    options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
    options.splash = false;
    options.warn = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    TForm1 console(std::move(options));
    console.FormCreate();
    console.show();
    ASSERT_TRUE(console.MidiOutput1->isOpen());
    ASSERT_EQ(console.MidiOutput1->ProductName(), recorder.portName());

    const smf::TimedSong song = smf::sixteenChannelSong();
    const QString path = dir.filePath(QStringLiteral("sixteen.mid"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(song.file.data()), qint64(song.file.size()));
    }
    SongPlayer& player = console.songs()->player();
    ASSERT_TRUE(console.songs()->playFile(path));
    // A fader moved while the song plays goes out between its messages.
    const JackMidiRecorder::Message faderMove{0xB3, 7, 64};
    bool moved = false;
    QDeadlineTimer deadline(30000);
    while (player.state() == SongPlayer::State::Playing && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!moved && player.positionUs() > 300000) {
            console.faders()->fader(3)->setValue(64);
            moved = true;
        }
    }
    ASSERT_EQ(player.state(), SongPlayer::State::Stopped);
    ASSERT_TRUE(moved);

    // The song and the fader's message, then what Panic sends at its end.
    const std::size_t expectedCount = song.messages.size() + 1 + 16;
    recorder.waitForMessages(expectedCount, 10000);
    std::vector<JackMidiRecorder::Timed> received = recorder.timedMessages();
    ASSERT_EQ(received.size(), expectedCount);
    const auto fader = std::find_if(received.begin(), received.end(),
                                    [&](const JackMidiRecorder::Timed& m) { return m.bytes == faderMove; });
    ASSERT_NE(fader, received.end());
    EXPECT_GT(fader - received.begin(), 0);
    received.erase(fader);
    EXPECT_EQ(recorder.dropped(), 0);
    for (std::size_t i = 0; i < song.messages.size(); ++i)
        ASSERT_EQ(received[i].bytes, song.messages[i].bytes) << "message " << i;
    for (std::size_t c = 0; c < 16; ++c)
        EXPECT_EQ(received[song.messages.size() + c].bytes,
                  (JackMidiRecorder::Message{static_cast<unsigned char>(0xB0 | c), 123, 0}));

    // Each message where the tempo map puts it, against the first. The
    // bound tells the tempo map from a wrong one (without the change the last
    // message would come half a second later), not how punctual the player
    // is: a loaded machine makes a message tens of milliseconds late.
    const auto first = std::int64_t(received.front().us);
    std::int64_t worst = 0;
    for (std::size_t i = 0; i < song.messages.size(); ++i) {
        const std::int64_t off =
            (std::int64_t(received[i].us) - first) - (song.messages[i].us - song.messages.front().us);
        worst = std::max(worst, std::abs(off));
        EXPECT_LT(std::abs(off), 250000) << "message " << i << " at " << song.messages[i].us << " us";
    }
    std::printf("%zu messages on 16 channels in song order; furthest from its time: %.2f ms\n",
                song.messages.size(), double(worst) / 1000.0);

    // The strips followed the song's levels; the last writer wins.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(console.faders()->fader(s)->value(), s == 3 ? 64 : 100 - s) << "strip " << s;
    console.close();
}

} // namespace
