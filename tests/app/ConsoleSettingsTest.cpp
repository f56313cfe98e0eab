#include "ConsoleSettings.h"

#include "QtPrinters.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ConsoleSettings, TheDialogsChoicesSurviveARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tarnovelle.conf"));
    ConsoleSettings::Values v;
    v.selectedMidiInput = 1;
    v.selectedMidiOutput = 2;
    v.selectedMidiInputName = QStringLiteral("Pads");
    v.selectedMidiOutputName = QStringLiteral("FLUID Synth");
    v.enableOscillators = true;
    v.cardDriver = QStringLiteral("none");
    ASSERT_TRUE(ConsoleSettings(file).writeChoices(v));

    const ConsoleSettings::Values r = ConsoleSettings(file).read({});
    EXPECT_EQ(r.selectedMidiInput, 1);
    EXPECT_EQ(r.selectedMidiOutput, 2);
    EXPECT_EQ(r.selectedMidiInputName, QStringLiteral("Pads"));
    EXPECT_EQ(r.selectedMidiOutputName, QStringLiteral("FLUID Synth"));
    EXPECT_TRUE(r.enableOscillators);
    EXPECT_EQ(r.cardDriver, QStringLiteral("none"));
}

TEST(ConsoleSettings, OddGeneralOptionsFallBackToTheirDefaults)
{
    struct Case
    {
        const char* oscillators;
        const char* driver;
        bool expectOscillators;
        const char* expectDriver;
    };
    const Case cases[] = {
        {"true", "gs", true, "gs"},         {"1", "none", true, "none"},
        {"false", "none", false, "none"}, {"0", "GS", false, "gs"},
        {"yes", "alsa", false, "gs"},       {"", "", false, "gs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oscillators);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Tarnovelle.conf"));
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("enableOscillators"), QString::fromLatin1(c.oscillators));
            s.setValue(QStringLiteral("cardDriver"), QString::fromLatin1(c.driver));
        }
        const ConsoleSettings::Values r = ConsoleSettings(file).read({});
        EXPECT_EQ(r.enableOscillators, c.expectOscillators);
        EXPECT_EQ(r.cardDriver, QLatin1String(c.expectDriver));
    }
}

TEST(ConsoleSettings, DefaultsKeepGeneralOptionsAlreadyChosen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tarnovelle.conf"));
    ConsoleSettings fresh(file);
    ASSERT_TRUE(fresh.writeDefaults({}));
    ConsoleSettings::Values r = ConsoleSettings(file).read({});
    EXPECT_FALSE(r.enableOscillators);
    EXPECT_EQ(r.cardDriver, QStringLiteral("gs"));
    {
        QSettings s(file, QSettings::IniFormat);
        EXPECT_TRUE(s.contains(QStringLiteral("enableOscillators")));
        EXPECT_TRUE(s.contains(QStringLiteral("cardDriver")));
        s.setValue(QStringLiteral("enableOscillators"), true);
        s.setValue(QStringLiteral("cardDriver"), QStringLiteral("none"));
    }
    ASSERT_TRUE(ConsoleSettings(file).writeDefaults({}));
    r = ConsoleSettings(file).read({});
    EXPECT_TRUE(r.enableOscillators);
    EXPECT_EQ(r.cardDriver, QStringLiteral("none"));
}
