#pragma once

#include "ConsoleOptions.h"
#include "ConsoleSettings.h"
#include "MixerAspect.h"
#include "MixerFileHost.h"
#include "TarnovelleVersion.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class CardDriverHost;
class CardEffectSink;
class ConsolePanel;
class ControllerPorts;
class FaderSection;
class FileCommands;
class GroupSection;
class InputFollower;
class InputPortPolicy;
class KnobSection;
class LearnMidiActions;
class MainMenu;
class MidiOutputSink;
class MidiSysExSink;
class MidiThru;
class Mixer;
class MixerEffectSettings;
class OscillatorSection;
class OutputPortPolicy;
class PanMuteSoloSection;
class RemoteControl;
class SongCommands;
class StatusLine;
class StripNameSection;
class SynthEngine;
class TFXSettingsBox;
class TMidiInput;
class TMidiOutput;
class TQXEdit;
class TThreadTimer;

// The main window: composes the panel, the menu, the status line and the
// strip views around one Mixer and one MIDI output, and runs the start-up
// and close sequences.
class TForm1 : public QMainWindow, public MixerFileHost
{
    Q_OBJECT
public:
    static constexpr auto Caption = TarnovelleVersion::ProgramTitle;

    explicit TForm1(ConsoleOptions options = {});
    ~TForm1() override;

    // Creation: disables the window, runs the start-up work (behind the
    // splash when enabled), then shows any warning it gathered.
    void FormCreate();
    // The start-up work the splash's timer runs once.
    void startupWork();

    QString lastDirectory() const override { return LastDirectory; }
    void setLastDirectory(const QString& folder) override { LastDirectory = folder; }
    QString initialDirectory() const override { return m_initialDirectory; }

    void OpenDevs();
    void CloseDevs();
    // Opens "Settings": the ports are closed while it is up and opened again
    // however it closes; only OK changes the port and the settings.
    void Settings1Click();
    // Registers (true) or unregisters (false) the mixer file type with the
    // desktop; empty on success, else what failed.
    QString RegisterFiletype(bool Register);
    void StayonTop1Click();
    void Exit1Click();
    // "General FX Settings": one dialog, built on first use and shown again.
    void FXSettings1Click();
    // "System Information", modal, asking the card's driver afresh.
    void SystemCardInformation1Click();
    // "Controller Bindings": the list of bindings, modal.
    void ControllerBindings1Click();

    // Whether a screen of this size gets the resolution warning.
    static bool needsResolutionWarning(const QSize& screen);

    Mixer& mixer() { return *m_mixer; }
    StatusLine& status();
    TMidiOutput* MidiOutput1 = nullptr;
    TMidiInput* MidiInput1 = nullptr;
    MainMenu* menu() const { return m_menu; }
    FaderSection* faders() const { return m_faders; }
    GroupSection* groups() const { return m_groups; }
    KnobSection* knobs() const { return m_knobs; }
    StripNameSection* names() const { return m_names; }
    PanMuteSoloSection* channels() const { return m_channels; }
    OscillatorSection* oscillators() const { return m_oscillators; }
    // The hardware controller's ports and its surface over the Mixer.
    ControllerPorts* controller() const { return m_controller; }
    LearnMidiActions* learnActions() const { return m_learn; }
    // Paces the oscillators: Interval 1 (a tick every 10 ms), time-critical,
    // running while some strip's oscillator is on and only then.
    TThreadTimer* Timer = nullptr;
    void TimerTimer();
    FileCommands* files() const { return m_files; }
    // Null until "&FX Settings..." first runs.
    TFXSettingsBox* fxSettings() const { return m_fxSettings; }
    CardDriverHost& card() { return *m_card; }
    // The built-in synth; null when it is not offered.
    SynthEngine* synth() const { return m_synth.get(); }
    // Whether the output in use is the built-in synth.
    bool onBuiltInSynth() const;
    ConsolePanel* panel() const { return m_panel; }
    TQXEdit* MidiOutText = nullptr;
    // The browser remote (Options > "Remote Control...").
    RemoteControl* remote() const { return m_remote; }
    // "Play MIDI File..." and the song's transport.
    SongCommands* songs() const { return m_songs; }

    int SelectedMidiInput = 0;
    int SelectedMidiOutput = 0;
    // The chosen ports' names: they find the ports again when indexes shift.
    QString SelectedMidiInputName;
    QString SelectedMidiOutputName;
    int SettingsVersion = 0;
    QString LastDirectory;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void wireMenu();
    void showPort(const QString& text, const QString& toolTip);
    // The output's stack answered an open that was opening.
    void showAnsweredPort(const QString& text, const QString& toolTip);
    void selectRememberedOutput();
    void showPortNews(const QString& text);
    void warn(const QString& caption, const QString& text);
    void setStayOnTop(bool on);
    void followOscillators(int strip, MixerAspect aspect);
    // The card's driver follows the output: the built-in synth's own on it,
    // else what the cardDriver setting names.
    void installCardDriver();
    // The port being left gets what Panic sends, so nothing it plays hangs;
    // `then` follows once it has (at once, or when a stack that answers
    // later has opened the port).
    void silenceOutputInUse(const std::function<void()>& then);

    ConsoleOptions m_options;
    ConsoleSettings m_settings;
    // Declared before everything that refers to them, so they go last.
    std::shared_ptr<SynthEngine> m_synth;
    std::unique_ptr<MidiOutputSink> m_sink;
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<OutputPortPolicy> m_ports;
    // Waits for the port being left to open, while it does.
    QPointer<QObject> m_silencing;
    std::unique_ptr<InputPortPolicy> m_inputPorts;
    std::unique_ptr<MidiThru> m_thru;
    InputFollower* m_follower = nullptr;
    ControllerPorts* m_controller = nullptr;
    LearnMidiActions* m_learn = nullptr;
    // The card's driver ("zpkaudio.drv"), chosen by the cardDriver setting.
    std::unique_ptr<MidiSysExSink> m_sysEx;
    std::unique_ptr<CardDriverHost> m_card;
    std::unique_ptr<CardEffectSink> m_cardEffects;
    std::unique_ptr<MixerEffectSettings> m_effects;
    TFXSettingsBox* m_fxSettings = nullptr;
    ConsolePanel* m_panel = nullptr;
    MainMenu* m_menu = nullptr;
    FaderSection* m_faders = nullptr;
    GroupSection* m_groups = nullptr;
    KnobSection* m_knobs = nullptr;
    StripNameSection* m_names = nullptr;
    PanMuteSoloSection* m_channels = nullptr;
    OscillatorSection* m_oscillators = nullptr;
    FileCommands* m_files = nullptr;
    RemoteControl* m_remote = nullptr;
    SongCommands* m_songs = nullptr;
    // The folder the open and save dialogs start in.
    QString m_initialDirectory;
    // A warning of the start-up work, shown once the splash is gone.
    std::function<void()> m_pendingWarning;
    // The general options: read at start, changed by "Settings".
    bool m_enableOscillators = false;
    QString m_cardDriver = QStringLiteral("gs");
    enum class InstalledDriver { Unset, Gs, None, Synth };
    InstalledDriver m_installedDriver = InstalledDriver::Unset;
    bool m_closed = false;
};
