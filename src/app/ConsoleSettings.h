#pragma once

#include "BindingTable.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSettings;

// The persisted settings: one INI store per user (organisation "Brisk",
// application "Tarnovelle"). Every read tolerates a missing value or one of
// the wrong type; every write failure is reported, never thrown.
class ConsoleSettings
{
public:
    static constexpr int CurrentVersion = 220199060;

    // The per-user native store, or an explicit file (tests); an empty name
    // means the per-user store.
    ConsoleSettings();
    explicit ConsoleSettings(const QString& fileName);
    ~ConsoleSettings();

    struct Values
    {
        int version = 0;
        int windowTop = 20;
        int windowLeft = 200;
        QString lastDir;
        bool stayOnTop = false;
        int selectedMidiInput = 0;
        int selectedMidiOutput = 0;
        // The chosen ports' names beside their indexes: when ports come and
        // go the indexes shift, the names find the same devices again.
        QString selectedMidiInputName;
        QString selectedMidiOutputName;
        // The strip oscillators (read at start).
        bool enableOscillators = false;
        QString midiApi = QStringLiteral("auto");
        QString cardDriver = QStringLiteral("gs");
    };

    // The browser remote, in a group "remote" of its own.
    struct RemoteValues
    {
        bool enabled = false;
        bool allowNetwork = false;
        bool readOnly = false;
        int port = 8264;
        // Part of every address; made once and kept, so a page finds the
        // console again after a restart.
        QByteArray token;
    };
    RemoteValues readRemote() const;
    bool writeRemote(const RemoteValues& v);

    // Reads "Version"; false when missing or not an integer.
    bool readVersion(int& version) const;
    // Reads every value; missing or malformed ones keep the given defaults.
    Values read(const Values& defaults) const;
    // First run or another release: the defaults of this release.
    bool writeDefaults(const Values& v);
    // At close: position, folder, stay-on-top and the two ports, in order,
    // then the ports' names.
    bool writeOnClose(const Values& v);
    // The choices of the settings dialog, stored when it closes with OK.
    bool writeChoices(const Values& v);
    QString midiApi() const;
    // What answers as the card's driver: "gs" (the GS synth on the MIDI
    // output, the default) or "none".
    QString cardDriver() const;
    // The built-in synth's sound font ("soundFont", a path; empty: the first
    // GM font installed) and audio ("audioDriver": "auto" or a FluidSynth
    // driver name).
    QString soundFont() const;
    QString audioDriver() const;
    // "enableOscillators": true makes the oscillator buttons and their menu
    // item usable from the start; anything but "true" (or 1) leaves them
    // disabled, as the window design has them.
    bool enableOscillators() const;

    // "midiThru": what arrives at the input goes on to the output; on unless
    // "false" (or 0).
    bool midiThru() const;
    // Stored at once, when the Options item is switched.
    bool writeMidiThru(bool on);

    QString fileName() const;

    // The hardware controller: its input and feedback ports by name (empty:
    // none) and its bindings.
    QString controllerInput() const;
    QString controllerFeedback() const;
    bool writeControllerPorts(const QString& input, const QString& feedback);
    BindingTable bindings() const;
    bool writeBindings(const BindingTable& bindings);
    // Empty after a successful write, else what went wrong.
    QString lastError() const { return m_lastError; }

private:
    bool sync();

    std::unique_ptr<QSettings> m_settings;
    QString m_lastError;
};
