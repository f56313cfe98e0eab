#include "CommandLine.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

struct Case
{
    QStringList arguments;
    Action action;
    // The mixer file, or a piece of what is printed.
    QString expected;
};

TEST(CommandLine, ReadsOptionsAndOneMixerFile)
{
    const Case cases[] = {
        {{"zpktarn"}, Action::Run, ""},
        {{"zpktarn", "mix.qzf"}, Action::Run, "mix.qzf"},
        {{"zpktarn", "/music/live set.qzf"}, Action::Run, "/music/live set.qzf"},
        // After "--" a name that looks like an option is a file.
        {{"zpktarn", "--", "-odd.qzf"}, Action::Run, "-odd.qzf"},
        {{"zpktarn", "--version"}, Action::ShowVersion, "zpktarn (Tarnovelle) " TARN_VERSION "\n"},
        {{"zpktarn", "-v"}, Action::ShowVersion, "zpktarn (Tarnovelle) " TARN_VERSION "\n"},
        {{"zpktarn", "--help"}, Action::ShowHelp, "Usage: zpktarn [options] [file]"},
        {{"/usr/bin/zpktarn", "-h"}, Action::ShowHelp, "Usage: zpktarn [options] [file]"},
        // Help and version answer whatever else is on the line.
        {{"zpktarn", "--bogus", "--help"}, Action::ShowHelp, "--version"},
        {{"zpktarn", "a.qzf", "b.qzf", "--version"}, Action::ShowVersion, TARN_VERSION},
        // Qt's own options are left to Qt, their values are no file.
        {{"zpktarn", "-platform", "offscreen", "-style=fusion", "-reverse", "mix.qzf"},
         Action::Run,
         "mix.qzf"},
        {{"zpktarn", "-display", ":3"}, Action::Run, ""},
        {{"zpktarn", "--bogus"}, Action::Fail, "Unknown option 'bogus'."},
        {{"zpktarn", "-platfrom", "xcb"}, Action::Fail, "Unknown option 'platfrom'."},
        {{"zpktarn", "a.qzf", "b.qzf"}, Action::Fail, "Only one mixer file"},
    };
    for (const Case& c : cases) {
        const CommandLine line(c.arguments);
        const std::string context = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action(), c.action) << context;
        if (c.action == Action::Run) {
            EXPECT_EQ(line.mixerFile(), c.expected) << context;
            EXPECT_TRUE(line.songFile().isEmpty()) << context;
            continue;
        }
        EXPECT_TRUE(line.mixerFile().isEmpty()) << context;
        EXPECT_TRUE(line.text().contains(c.expected)) << context << " printed:\n"
                                                      << line.text().toStdString();
        EXPECT_EQ(line.exitCode(), c.action == Action::Fail ? 2 : 0) << context;
    }
}

// A MIDI file on the line is played; anything else is a mixer file, as
// before.
TEST(CommandLine, AMidiFileIsPlayed)
{
    struct SongCase
    {
        QStringList arguments;
        QString song;
        QString mixer;
    };
    const SongCase cases[] = {
        {{"zpktarn", "song.mid"}, "song.mid", ""},
        {{"zpktarn", "/music/Live Set.MIDI"}, "/music/Live Set.MIDI", ""},
        {{"zpktarn", "take.smf"}, "take.smf", ""},
        {{"zpktarn", "mid"}, "", "mid"},
        {{"zpktarn", "song.mid.qzf"}, "", "song.mid.qzf"},
    };
    for (const SongCase& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_EQ(line.action(), Action::Run);
        EXPECT_EQ(line.songFile(), c.song) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.mixerFile(), c.mixer) << c.arguments.join(' ').toStdString();
    }
}

// The release the build names (CMake's project version, TARN_VERSION here) is
// the one every place shows: the main window's caption, the about box and
// --version.
TEST(CommandLine, EveryPlaceShowsTheReleaseTheBuildNames)
{
    const QString tag = QStringLiteral("v" TARN_VERSION " qx");
    EXPECT_EQ(QString::fromLatin1(TForm1::Caption), QStringLiteral("ZPK64 Tarnovelle ") + tag);
    TAboutBox about;
    EXPECT_EQ(about.Label1->text(), tag);
    EXPECT_EQ(CommandLine::version(), QStringLiteral(TARN_VERSION));
    EXPECT_EQ(CommandLine({"zpktarn", "--version"}).text(), "zpktarn (Tarnovelle) " TARN_VERSION "\n");
}

} // namespace
