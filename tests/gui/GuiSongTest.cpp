// `zpktarn song.mid`: the program itself plays a song given on its command
// line to a recorder on a private JACK server, and a screen reader drives
// its transport over AT-SPI.
#include "GuiSession.h"
#include "SmfBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Message = GuiSession::Message;
using smf::operator+;

// 500 ms a quarter, 480 ticks: every channel's level at once and a note on
// channel 1 that ends at 30 s, with the song.
smf::Bytes thirtySecondSong()
{
    smf::Bytes track = smf::tempo(0, 500000);
    for (unsigned char c = 0; c < 16; ++c)
        track = track + smf::Bytes{0x00, static_cast<unsigned char>(0xB0 | c), 7,
                                   static_cast<unsigned char>(100 - c)};
    track = track + smf::Bytes{0x00, 0x90, 60, 100} + smf::delta(480 * 60) + smf::Bytes{0x80, 60, 0} +
            smf::EndOfTrack;
    return smf::file(0, 480, {track});
}

std::vector<Message> panic()
{
    std::vector<Message> p;
    for (unsigned char c = 0; c < 16; ++c)
        p.push_back({static_cast<unsigned char>(0xB0 | c), 123, 0});
    return p;
}

std::vector<Message> slice(const std::vector<Message>& all, std::size_t from, std::size_t count)
{
    if (from + count > all.size())
        return {};
    return std::vector<Message>(all.begin() + std::ptrdiff_t(from),
                                all.begin() + std::ptrdiff_t(from + count));
}

TEST(GuiSong, ASongOnTheCommandLinePlaysAndAScreenReaderDrivesItsTransport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thirty.mid"));
    {
        const smf::Bytes song = thirtySecondSong();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(song.data()), qint64(song.size()));
    }
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    options.arguments = {path};
    ASSERT_TRUE(session.start(options)) << session.error().toStdString();
    ASSERT_FALSE(session.waitForWindowNamed(QStringLiteral("Song Player")).isEmpty())
        << session.diagnosis();

    // It plays at once: the levels, then the note.
    std::vector<Message> start;
    for (unsigned char c = 0; c < 16; ++c)
        start.push_back({static_cast<unsigned char>(0xB0 | c), 7, static_cast<unsigned char>(100 - c)});
    start.push_back({0x90, 60, 100});
    ASSERT_EQ(slice(session.waitForMessages(17), 0, 17), start) << session.diagnosis();

    bool ok = false;
    const QString read = session.accessible(
        {"role", "Song position", "role", "Loop", "get", "Fader 3", "press", "Pause"}, &ok);
    ASSERT_TRUE(ok) << read.toStdString() << session.diagnosis();
    EXPECT_TRUE(read.contains("Song position:slider")) << read.toStdString();
    EXPECT_TRUE(read.contains("Loop:check box")) << read.toStdString();
    // The strips followed the song.
    EXPECT_TRUE(read.contains("Fader 3=98")) << read.toStdString();
    // Pausing sends what Panic sends.
    EXPECT_EQ(slice(session.waitForMessages(17 + 16), 17, 16), panic());

    // To 29 s and on: the levels the song has there, then its last second
    // (the note's end), then Panic at its end.
    const QString moved = session.accessible({"set", "Song position", "29", "get", "Song position", "press",
                                              "Play"},
                                             &ok);
    ASSERT_TRUE(ok) << moved.toStdString() << session.diagnosis();
    EXPECT_TRUE(moved.contains("Song position=29")) << moved.toStdString();
    const std::vector<Message> all = session.waitForMessages(17 + 16 + 16 + 1 + 16);
    EXPECT_EQ(slice(all, 33, 16), slice(start, 0, 16));
    EXPECT_EQ(slice(all, 49, 1), (std::vector<Message>{{0x80, 60, 0}}));
    EXPECT_EQ(slice(all, 50, 16), panic());
    EXPECT_EQ(session.settle().size(), all.size());
    EXPECT_EQ(session.dropped(), 0);
}

} // namespace
