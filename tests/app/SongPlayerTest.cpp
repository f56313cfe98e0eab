/*
 * Plays standard MIDI files built in memory through the console's song player and checks the
 * messages that reach the fake output, the strips, the status line and the transport box.
 * SongPlayerTest writes each song into the test folder and reaches the player through the song
 * commands. Because sends come from the player's thread, the tests wait with runUntil and a
 * deadline rather than sleeping. Expected byte lists are built with panic() for what Panic sends,
 * tail() for the last messages, and operator+ to join lists.
 */
#include "ConsoleFixture.h"
#include "FaderSection.h"
#include "MainMenu.h"
#include "SmfBuilder.h"
#include "SongCommands.h"
#include "SongPlayer.h"
#include "TQXSlider.h"
#include "TSongBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QSlider>

namespace {

using smf::operator+;

class SongPlayerTest : public ConsoleFixture
{
protected:
    // Writes `bytes` as `name` in the test's folder.
    QString songFile(const QString& name, const Bytes& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void;
        // on failure the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    SongPlayer& player() { return m_form->songs()->player(); }
    // Runs the event loop until `done` holds; false after `timeoutMs`.
    static bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        // done is tested before the deadline, so a condition that already holds returns true at
        // once.
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            // Waits at most 5 ms per pass for events, so done is polled often while the player
            // sends.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    bool sentAtLeast(std::size_t n) const { return m_midi->messageCount() >= n; }
};

// Joins two expected lists; a is taken by value, so the caller's left operand is not changed.
ByteList operator+(ByteList a, const ByteList& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What Panic sends: All Notes Off on every channel.
ByteList panic()
{
    ByteList p;
    for (unsigned char c = 0; c < 16; ++c)
        p.push_back({static_cast<unsigned char>(0xB0 | c), 123, 0});
    return p;
}

// The last n messages, or all of them when there are fewer; with 20 messages and n = 16, the
// result starts at the fifth.
ByteList tail(const ByteList& all, std::size_t n)
{
    return ByteList(all.end() - std::ptrdiff_t(std::min(n, all.size())), all.end());
}

// 1 ms a tick (1000 ticks a quarter at 1 s a quarter): a program, a level
// and a note at once; a second level at 1 s; the note ends at 10 s.
Bytes longSong()
{
    // Later tests rely on these times: before 1 s only the program, the level 50 and the note have
    // gone out, and by 5 s the level is 60.
    return smf::file(0, 1000,
                     {smf::tempo(0, 1000000) + Bytes{0x00, 0xC0, 5, 0x00, 0xB0, 7, 50, 0x00, 0x90, 60, 100} +
                      smf::delta(1000) + Bytes{0xB0, 7, 60} + smf::delta(9000) + Bytes{0x80, 60, 0} +
                      smf::EndOfTrack});
}

TEST_F(SongPlayerTest, TheStripsFollowTheSongAndAMutedStripKeepsItsLevel)
{
    start();
    QAction* item = m_form->menu()->PlayMidiFile1;
    EXPECT_TRUE(item->isEnabled());
    // Strip 5 is muted before the song starts, so its level must reach the fader but not the
    // output.
    m_form->mixer().mute(5, true);
    clearSent();
    // 20 ms later the note ends, and the song with it.
    const Bytes song = smf::file(
        0, 96,
        {Bytes{0x00, 0xB2, 7, 90, 0x00, 10, 20, 0x00, 0xB5, 7, 99, 0x00, 0x92, 60, 100} +
         smf::tempo(0, 500000) + smf::delta(4) + Bytes{0x82, 60, 0} + smf::EndOfTrack});
    // The bytes 10, 20 use running status: a pan of 20 on the same channel as the level before
    // them, and they are sent as a full three-byte message.
    ASSERT_TRUE(m_form->songs()->playFile(songFile("follow.mid", song)));
    ASSERT_TRUE(runUntil([&] { return player().state() == SongPlayer::State::Stopped; }));
    // The muted strip's level never left; the song's end stops every note.
    EXPECT_EQ(sent(), (ByteList{{0xB2, 7, 90}, {0xB2, 10, 20}, {0x92, 60, 100}, {0x82, 60, 0}} +
                       panic()));
    // Strip 2 follows the level 90 and pan 20 sent with status 0xB2; strip 5's fader shows 99
    // although that message was held back.
    EXPECT_EQ(m_form->faders()->fader(2)->value(), 90);
    EXPECT_EQ(m_form->mixer().controls(2).panPosition, 20);
    EXPECT_EQ(m_form->faders()->fader(5)->value(), 99);
    EXPECT_TRUE(m_warnings.empty());
    clearSent();
    m_form->mixer().mute(5, false);
    // Unmuting sends the level the song left, 99, rather than the one from before the song.
    EXPECT_EQ(sent(), (ByteList{{0xB5, 7, 99}}));
}

TEST_F(SongPlayerTest, StopAndPauseSendWhatPanicSendsAndNothingAfter)
{
    start();
    clearSent();
    m_form->menu()->Panic1->trigger();
    // Kept as the reference for how pause and stop must end.
    const ByteList panicked = sent();
    EXPECT_EQ(panicked, panic());

    ASSERT_TRUE(m_form->songs()->playFile(songFile("long.mid", longSong())));
    // Three messages past Panic means the program, level and note from time zero have been sent.
    ASSERT_TRUE(runUntil([&] { return sentAtLeast(panicked.size() + 3); }));
    player().pause();
    EXPECT_EQ(player().state(), SongPlayer::State::Paused);
    // Pause ends with the same 16 messages as Panic.
    EXPECT_EQ(tail(sent(), 16), panicked);
    const std::int64_t pausedAt = player().positionUs();
    // Paused before the second level, which comes at 1 s.
    EXPECT_LT(pausedAt, 1000000);

    clearSent();
    player().play();
    // Waits until playing has moved past the pause point before stopping.
    ASSERT_TRUE(runUntil([&] { return player().positionUs() > pausedAt; }));
    player().stop();
    EXPECT_EQ(player().state(), SongPlayer::State::Stopped);
    // Stop rewinds the position to zero.
    EXPECT_EQ(player().positionUs(), 0);
    const ByteList stopped = sent();
    // Playing on from the pause put the program and level back first.
    ASSERT_GE(stopped.size(), 2 + panicked.size());
    EXPECT_EQ(ByteList(stopped.begin(), stopped.begin() + 2), (ByteList{{0xC0, 5}, {0xB0, 7, 50}}));
    EXPECT_EQ(tail(stopped, 16), panicked);
    // The player's thread is gone: nothing comes after the panic.
    QCoreApplication::processEvents();
    // After events are processed, the list must be unchanged.
    EXPECT_EQ(sent(), stopped);
}

// All Notes Off leaves notes held by a pedal sounding: the pedals the song
// left down go up first, on their channels only.
TEST_F(SongPlayerTest, StoppingLiftsThePedalsTheSongLeftDown)
{
    start();
    const Bytes song = smf::file(
        0, 1000,
        {smf::tempo(0, 1000000) +
         Bytes{0x00, 0xB3, 64, 127, 0x00, 0xB5, 66, 100, 0x00, 0xB5, 67, 90, 0x00, 0xB6, 64, 127,
               0x00, 0xB6, 64, 0, 0x00, 0x93, 60, 100, 0x00, 0x83, 60, 0} +
         smf::delta(10000) + Bytes{0xB3, 64, 0} + smf::EndOfTrack});
    ASSERT_TRUE(m_form->songs()->playFile(songFile("pedal.mid", song)));
    // Seven messages come at time zero: pedals 64 on channel 4 and 66 and 67 on channel 6 go down,
    // pedal 64 on channel 7 goes down and up, and a note starts and ends. The lift at 10 s is
    // never reached.
    ASSERT_TRUE(runUntil([&] { return sentAtLeast(7); }));
    clearSent();
    player().stop();
    // Only pedals still down are lifted, each to 0 on its own channel and before Panic; channel
    // 7's pedal is left alone because the song already lifted it.
    EXPECT_EQ(sent(), (ByteList{{0xB3, 64, 0}, {0xB5, 66, 0}, {0xB5, 67, 0}} + panic()));
    // Nothing is left down for the next stop.
    clearSent();
    player().stop();
    // A second stop finds no pedal down and sends Panic alone.
    EXPECT_EQ(sent(), panic());
}

TEST_F(SongPlayerTest, SeekingWhilePlayingStopsTheNotesAndSetsTheControllers)
{
    start();
    ASSERT_TRUE(m_form->songs()->playFile(songFile("long.mid", longSong())));
    ASSERT_TRUE(runUntil([&] { return sentAtLeast(3); }));
    clearSent();
    // Seek to 5 s while the song is playing.
    player().seek(5000000);
    EXPECT_EQ(player().state(), SongPlayer::State::Playing);
    // Waits for the 16 Panic messages plus the program and level in force at 5 s.
    ASSERT_TRUE(runUntil([&] { return sentAtLeast(16 + 2); }));
    player().pause();
    const ByteList s = sent();
    EXPECT_EQ(ByteList(s.begin(), s.begin() + 18),
              (panic() + ByteList{{0xC0, 5}, {0xB0, 7, 60}}));
    EXPECT_GE(player().positionUs(), 5000000);
    // The strip shows the level the song has there.
    EXPECT_EQ(m_form->faders()->fader(0)->value(), 60);
}

TEST_F(SongPlayerTest, AFileThatCannotBePlayedIsSaidAndChangesNothing)
{
    start();
    ASSERT_TRUE(m_form->songs()->playFile(songFile("long.mid", longSong())));
    ASSERT_TRUE(runUntil([&] { return sentAtLeast(3); }));
    // Paused partway, so each failed play can be checked against this state.
    player().pause();
    const std::int64_t pausedAt = player().positionUs();
    clearSent();
    const Bytes good = longSong();
    struct Case
    {
        const char* what;
        QString path;
        const char* says;
    };
    // Dropping the last 9 bytes leaves a file that ends before its track does.
    const Case cases[] = {
        {"cut short", songFile("cut.mid", Bytes(good.begin(), good.end() - 9)), "cut short"},
        {"not MIDI", songFile("text.mid", Bytes{'h', 'e', 'l', 'l', 'o'}), "not a MIDI file"},
        {"no messages", songFile("empty.mid", smf::file(0, 96, {smf::EndOfTrack})), "no MIDI messages"},
        {"missing", m_dir.filePath(QStringLiteral("gone.mid")), "gone.mid"},
    };
    for (const Case& c : cases) {
        m_warnings.clear();
        // Each failure returns false and gives exactly one warning naming the cause; it sends
        // nothing and leaves the paused song, its name and its position as they were.
        EXPECT_FALSE(m_form->songs()->playFile(c.path)) << c.what;
        ASSERT_EQ(m_warnings.size(), 1u) << c.what;
        EXPECT_TRUE(m_warnings[0].second.startsWith(QStringLiteral("Cannot play ")))
            << m_warnings[0].second.toStdString();
        EXPECT_TRUE(m_warnings[0].second.contains(QLatin1String(c.says)))
            << m_warnings[0].second.toStdString();
        EXPECT_TRUE(sent().empty()) << c.what;
        EXPECT_EQ(player().state(), SongPlayer::State::Paused) << c.what;
        EXPECT_EQ(player().songName(), QStringLiteral("long.mid")) << c.what;
        EXPECT_EQ(player().positionUs(), pausedAt) << c.what;
    }
}

TEST_F(SongPlayerTest, AnOutputThatTakesNothingIsSaidOnce)
{
    start();
    // From here on, every send fails with this error.
    m_midi->failSends("Port gone");
    ASSERT_TRUE(m_form->songs()->playFile(songFile("long.mid", longSong())));
    const QString said =
        QStringLiteral("Song long.mid: the output is not taking MIDI; messages were lost");
    ASSERT_TRUE(runUntil([&] { return statusText() == said; })) << statusText().toStdString();
    // Overwrites the status, so a second report would show up here.
    m_form->status().show(QStringLiteral("(later)"));
    // The next level fails too, and is not said again.
    ASSERT_TRUE(runUntil([&] { return player().failed() >= 4; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(statusText(), QStringLiteral("(later)"));
    m_midi->failSends("");
    player().stop();
}

TEST_F(SongPlayerTest, TheTransportIsNamedAndDrivesThePlayer)
{
    start();
    ASSERT_TRUE(m_form->songs()->playFile(songFile("long.mid", longSong())));
    TSongBox* box = m_form->songs()->box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The box is modeless, so the console stays usable while it is up.
    EXPECT_FALSE(box->isModal());
    // The play button's accessible name says what a click will do: Pause while playing, Play while
    // paused.
    EXPECT_EQ(box->PlayButton->accessibleName(), QStringLiteral("Pause"));
    EXPECT_EQ(box->StopButton->accessibleName(), QStringLiteral("Stop"));
    EXPECT_EQ(box->PositionSlider->accessibleName(), QStringLiteral("Song position"));
    EXPECT_EQ(box->LoopBox->accessibleName(), QStringLiteral("Loop"));
    EXPECT_EQ(box->SongLabel->text(), QStringLiteral("long.mid"));
    // The slider counts whole seconds, so the 10 s song gives a maximum of 10.
    EXPECT_EQ(box->PositionSlider->maximum(), 10);

    box->PlayButton->click();
    EXPECT_EQ(player().state(), SongPlayer::State::Paused);
    EXPECT_EQ(box->PlayButton->accessibleName(), QStringLiteral("Play"));
    // A screen reader sets the slider's value: the song stands there.
    box->PositionSlider->setValue(7);
    // Slider value 7 means 7 s, which is 7000000 µs.
    EXPECT_EQ(player().positionUs(), 7000000);
    EXPECT_EQ(box->TimeLabel->text(), QStringLiteral("0:07 / 0:10"));
    box->LoopBox->click();
    EXPECT_TRUE(player().loop());
    box->StopButton->click();
    EXPECT_EQ(player().state(), SongPlayer::State::Stopped);
    EXPECT_EQ(box->PositionSlider->value(), 0);

    // Closing the box stops the song: nothing else could.
    box->PlayButton->click();
    EXPECT_EQ(player().state(), SongPlayer::State::Playing);
    clearSent();
    box->close();
    EXPECT_EQ(player().state(), SongPlayer::State::Stopped);
    // Closing the box ends with what Panic sends.
    EXPECT_EQ(tail(sent(), 16), panic());
}

} // namespace
