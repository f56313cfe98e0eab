#pragma once

#include "MemoryMidiBackend.h"
#include "MemoryMidiInputBackend.h"
#include "Mixer.h"
#include "QtPrinters.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using Bytes = std::vector<unsigned char>;
using ByteList = std::vector<Bytes>;

// A started console on an in-memory MIDI port with its own settings file;
// warnings are recorded instead of shown.
class ConsoleFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and starts the console (FormCreate without the splash wait).
    void start(std::vector<std::string> ports = {"Test Synth"},
               std::vector<std::string> inputPorts = {});
    // Reopens a console on the same settings file, as a restart does.
    void restart(std::vector<std::string> ports = {"Test Synth"});

    QString settingsFile() const;
    ByteList sent() const { return m_midi->messages(); }
    void clearSent() { m_midi->clearMessages(); }
    QString statusText() const { return m_form->status().text(); }
    const StripSettings& strip(int s) { return m_form->mixer().strip(s); }
    // Stores strip s's record as `edit` leaves it, sending nothing.
    template <typename Edit>
    void editStrip(int s, Edit edit)
    {
        StripSettings r = m_form->mixer().strip(s);
        edit(r);
        m_form->mixer().setStrip(s, r);
    }

    // Runs `action` on the next modal popup once it is showing.
    static void onNextModal(std::function<void(QWidget*)> action);

    QTemporaryDir m_dir;
    // Set before start(): the console also offers the built-in synth, so set
    // up (tests render offline: audio "none").
    std::optional<SynthOptions> m_synth;
    std::unique_ptr<TForm1> m_form;
    MemoryMidiBackend* m_midi = nullptr;
    MemoryMidiInputBackend* m_midiIn = nullptr;
    std::vector<std::pair<QString, QString>> m_warnings;
    // File-type registrations asked for (true = register), and the answer
    // each gets (empty = success).
    std::vector<bool> m_registrations;
    QString m_registrationAnswer;
};
