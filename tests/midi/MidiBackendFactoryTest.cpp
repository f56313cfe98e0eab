/*
 * Tests that createMidiBackend picks ALSA or JACK from the setting and from the
 * TARNOVELLE_MIDI_API variable, and how each backend fails. Every test runs with
 * JACK_DEFAULT_SERVER naming a server that does not exist and with the override variable unset,
 * and both are put back afterwards. Where ALSA's result depends on the machine, the expectation
 * follows whether /dev/snd/seq opens for reading and writing.
 */
#include "MidiBackendFactory.h"

#include "EmidioutputError.h"
#include "OpenAnswer.h"
#include "TMidiOutput.h"

#include <QByteArray>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentOverride
{
public:
    // Saves whether the variable was set, and its value, before changing it. A null value unsets
    // the variable rather than setting it to empty.
    EnvironmentOverride(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        // A variable that was absent is unset again instead of coming back empty.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Everything written to file descriptor 2 while it lives.
class StderrCapture
{
public:
    // stderr is flushed before the redirect, so text written earlier goes to the real descriptor 2
    // and not into the capture.
    StderrCapture() : m_file(std::tmpfile()), m_saved(::dup(2))
    {
        std::fflush(stderr);
        ::dup2(::fileno(m_file), 2);
    }
    ~StderrCapture() { restore(); }

    // Restores descriptor 2 before reading, so the result holds only what was written while
    // capturing.
    std::string text()
    {
        restore();
        std::string result;
        std::rewind(m_file);
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
            result.append(buffer, n);
        return result;
    }

private:
    void restore()
    {
        // m_saved is -1 once restored, so the destructor does nothing after text() has run.
        if (m_saved < 0)
            return;
        // Both the C++ and the C streams are flushed while descriptor 2 still points at the file,
        // so their buffered text lands in the capture.
        std::cerr.flush();
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file;
    int m_saved;
};

bool alsaSequencerUsable()
{
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// No JACK server answers under this name, whatever runs on the machine.
class FactoryTest : public ::testing::Test
{
protected:
    // The process id keeps concurrent runs from sharing a server name.
    EnvironmentOverride noServer{"JACK_DEFAULT_SERVER",
                                 "tarn-none-" + QByteArray::number(qint64(::getpid()))};
    // Unset, so the setting passed to createMidiBackend decides.
    EnvironmentOverride noOverride{"TARNOVELLE_MIDI_API", QByteArray()};
};

TEST_F(FactoryTest, JackWithoutAServerHasNoPortsAndFailsToOpenQuietly)
{
    StderrCapture stderrText;
    auto backend = createMidiBackend(QStringLiteral("jack"));
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->apiName(), "JACK");
    EXPECT_TRUE(backend->portNames().empty());

    TMidiOutput out(std::move(backend));
    EXPECT_EQ(out.DeviceCount(), 0);
    out.setDeviceID(-1);
    // The open only asks; the stack's thread answers that there is no server.
    ASSERT_TRUE(out.OpenDevice());
    EXPECT_FALSE(waitUntilOpened(out));
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.Error(), MidiErrorCode::StackError);
    EXPECT_EQ(out.errorText(), QStringLiteral("JACK server not running"));
    // The missing server shows only in Error and errorText, never on stderr.
    EXPECT_EQ(stderrText.text(), "");
}

TEST_F(FactoryTest, TheEnvironmentOverridesTheSetting)
{
    EnvironmentOverride api("TARNOVELLE_MIDI_API", "jack");
    EXPECT_EQ(createMidiBackend(QStringLiteral("alsa"))->apiName(), "JACK");
}

TEST_F(FactoryTest, AlsaIsTakenWhenItsSequencerOpens)
{
    StderrCapture stderrText;
    auto backend = createMidiBackend(QStringLiteral("alsa"));
    ASSERT_NE(backend, nullptr);
    if (alsaSequencerUsable()) {
        EXPECT_EQ(backend->apiName(), "ALSA");
    } else {
        // Asked for explicitly, ALSA is not swapped for JACK.
        EXPECT_EQ(backend->apiName(), "none");
        TMidiOutput out(std::move(backend));
        out.setDeviceID(-1);
        EXPECT_FALSE(out.OpenDevice());
        EXPECT_NE(out.errorText().indexOf(QStringLiteral("/dev/snd/seq")), -1);
    }
    EXPECT_EQ(stderrText.text(), "");
}

class AutomaticChoiceTest : public FactoryTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(AutomaticChoiceTest, TakesAlsaElseJack)
{
    auto backend = createMidiBackend(QString::fromUtf8(GetParam()));
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->apiName(), alsaSequencerUsable() ? "ALSA" : "JACK");
}

// An empty value, an unknown name and a padded uppercase AUTO all fall to the automatic choice.
INSTANTIATE_TEST_SUITE_P(Settings, AutomaticChoiceTest,
                         ::testing::Values("auto", "", "coreaudio", " AUTO "));

} // namespace
