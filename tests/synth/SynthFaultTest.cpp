/*
 * Checks how the synth engine reports trouble without stopping. Each bad sound font in a table is
 * made in a temporary folder and the engine is started on it. Its news signal must then carry one
 * message naming the path and the reason, while another font plays. A second test starts the
 * engine with an audio driver that finds no device and expects one message saying nothing is
 * heard, with messages still accepted.
 */
#include "SynthRender.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct FontCase
{
    const char* name;
    // Makes the bad font in `folder` and returns its path.
    std::string (*make)(const fs::path& folder);
    const char* reason;
};

std::string writeFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream writes and closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

const FontCase FontCases[] = {
    {"missing", [](const fs::path& f) { return (f / "gone.sf2").string(); }, "does not exist"},
    {"a folder", [](const fs::path& f) {
         fs::create_directory(f / "folder.sf2");
         return (f / "folder.sf2").string();
     },
     "is a folder"},
    {"not a sound font",
     [](const fs::path& f) { return writeFile(f / "notes.sf2", "these are not samples\n"); },
     "not a sound font"},
    {"cut short",
     [](const fs::path& f) {
         std::ifstream in(SynthRender::smallFont(), std::ios::binary);
         // Only the first 64 KiB of the small font are copied, giving a file that begins like the
         // real font but ends early.
         std::string head(64 * 1024, '\0');
         in.read(head.data(), std::streamsize(head.size()));
         return writeFile(f / "cut.sf2", head);
     },
     "damaged or cut short"},
    {"unreadable",
     [](const fs::path& f) {
         const std::string path = writeFile(f / "locked.sf2", "RIFF");
         fs::permissions(path, fs::perms::none);
         return path;
     },
     "Permission denied"},
};

TEST(SynthFonts, ABadFontIsSaidAndTheSystemFontPlaysInstead)
{
    for (const FontCase& c : FontCases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "unreadable" && ::geteuid() == 0)
            continue; // root reads any file
        QTemporaryDir folder;
        const std::string path = c.make(fs::path(folder.path().toStdString()));
        SynthEngine engine(SynthRender::offline(path));
        QSignalSpy news(&engine, &SynthEngine::news);
        engine.start();
        ASSERT_TRUE(engine.waitUntilReady(std::chrono::seconds(30)));
        // The message may already have come during start, so a count above zero passes without
        // waiting up to five seconds.
        ASSERT_TRUE(news.count() > 0 || news.wait(5000));
        // One bad font gives exactly one message.
        ASSERT_EQ(news.count(), 1);
        const QString text = news.at(0).at(0).toString();
        EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        // Still a synth: the first installed font plays.
        EXPECT_FALSE(engine.soundFont().empty());
        // The engine fell back from the bad path to another font rather than keeping it.
        EXPECT_NE(engine.soundFont(), path);
    }
}

TEST(SynthAudio, WithoutAnAudioDeviceTheEngineRunsAndSaysWhyNothingIsHeard)
{
    // A build machine has no sound card (where there is one, ALSA is
    // skipped), and no JACK server runs under this name.
    qputenv("JACK_DEFAULT_SERVER", "tarn-no-such-server");
    // This stops a JACK client from starting a server of its own instead of failing to connect.
    qputenv("JACK_NO_START_SERVER", "1");
    for (const char* driver : {"alsa", "jack"}) {
        SCOPED_TRACE(driver);
        SynthOptions options = SynthRender::offline();
        options.audioDriver = driver;
        options.audioGroups = 1;
        SynthEngine engine(options);
        QSignalSpy news(&engine, &SynthEngine::news);
        engine.start();
        ASSERT_TRUE(engine.waitUntilReady(std::chrono::seconds(30)));
        // A non-empty driver name means a device was found, so there is no fault to report.
        if (!engine.audioDriver().empty())
            continue; // this machine has the device
        ASSERT_TRUE(news.count() > 0 || news.wait(5000));
        EXPECT_EQ(news.count(), 1);
        const QString text = news.at(0).at(0).toString();
        EXPECT_TRUE(text.startsWith(QLatin1String("No audio device for the built-in synth: nothing is heard (") +
                                    QLatin1String(driver)))
            << text.toStdString();
        EXPECT_NE(engine.problem().find("no audio device"), std::string::npos);
        // Messages are still taken.
        const unsigned char note[] = {0x90, 60, 100};
        engine.send(note, sizeof note);
    }
    // These are cleared so that later tests in the same process see JACK's usual settings.
    qunsetenv("JACK_NO_START_SERVER");
    qunsetenv("JACK_DEFAULT_SERVER");
}

} // namespace
