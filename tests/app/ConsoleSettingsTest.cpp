/*
 * Checks that `ConsoleSettings` stores the dialog's choices and the remote options in an INI file
 * and reads them back after a restart. Each test uses a fresh `QTemporaryDir`, so no earlier file
 * can change its result. Other tests write raw strings straight through `QSettings` to show how
 * odd values fall back to defaults. Another shows that `writeDefaults` leaves general options that
 * are already in the file untouched.
 */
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
    // A separate `ConsoleSettings` object reads the file back, so the values come from disk and
    // not from the writer.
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
    // Only "true" and "1" turn oscillators on; "false", "0", "yes" and an empty value leave them
    // off. The driver is matched without regard to case ("GS" reads as "gs"). An unknown or empty
    // driver falls back to "gs".
    const Case cases[] = {
        {"true", "gs", true, "gs"},         {"1", "none", true, "none"},
        {"false", "none", false, "none"}, {"0", "GS", false, "gs"},
        {"yes", "alsa", false, "gs"},       {"", "", false, "gs"},
    };
    for (const Case& c : cases) {
        // Each case uses its own temporary directory, so no value written for an earlier case is
        // still in the file.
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
    // On a fresh file the defaults write both keys, with oscillators off and driver "gs".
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
    // A second `writeDefaults` call after the user's choices keeps true and "none" instead of
    // restoring the defaults.
    ASSERT_TRUE(ConsoleSettings(file).writeDefaults({}));
    r = ConsoleSettings(file).read({});
    EXPECT_TRUE(r.enableOscillators);
    EXPECT_EQ(r.cardDriver, QStringLiteral("none"));
}

TEST(ConsoleSettings, TheRemotesChoicesSurviveARestartAndOddOnesFallBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tarnovelle.conf"));
    ConsoleSettings::RemoteValues v;
    v.enabled = true;
    v.allowNetwork = true;
    v.readOnly = true;
    v.port = 9000;
    // The token uses letters, digits, '_' and '-', and it survives the round trip unchanged.
    v.token = "AbCdEfGhIjKlMnOp_-12";
    ASSERT_TRUE(ConsoleSettings(file).writeRemote(v));
    const ConsoleSettings::RemoteValues r = ConsoleSettings(file).readRemote();
    EXPECT_TRUE(r.enabled);
    EXPECT_TRUE(r.allowNetwork);
    EXPECT_TRUE(r.readOnly);
    EXPECT_EQ(r.port, 9000);
    EXPECT_EQ(r.token, v.token);

    struct Case
    {
        const char* enabled;
        const char* port;
        const char* token;
        bool expectEnabled;
        int expectPort;
        bool expectToken;
    };
    // Port 0 and 65535 are kept; 65536, -1 and "http" fall back to 8264. Enabled is true only for
    // "1" and "true". The 16-letter token is kept. A short token, one with spaces, one with '.'
    // and '/', and a valid token followed by "/x" all read back empty.
    const Case cases[] = {
        {"1", "0", "AbCdEfGhIjKlMnOp", true, 0, true},
        {"yes", "65536", "short", false, 8264, false},
        {"", "-1", "has spaces in it, 16+", false, 8264, false},
        {"false", "http", "../../../../etc/passwd", false, 8264, false},
        {"true", "65535", "AbCdEfGhIjKlMnOp/x", true, 65535, false},
    };
    // Every case rewrites all three keys in the same file, so nothing carries over from the
    // previous case.
    for (const Case& c : cases) {
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("remote/enabled"), QString::fromLatin1(c.enabled));
            s.setValue(QStringLiteral("remote/port"), QString::fromLatin1(c.port));
            s.setValue(QStringLiteral("remote/token"), QString::fromLatin1(c.token));
        }
        const ConsoleSettings::RemoteValues o = ConsoleSettings(file).readRemote();
        EXPECT_EQ(o.enabled, c.expectEnabled) << c.enabled;
        EXPECT_EQ(o.port, c.expectPort) << c.port;
        // A token that could not stand in an address is made anew.
        EXPECT_EQ(!o.token.isEmpty(), c.expectToken) << c.token;
    }
}
