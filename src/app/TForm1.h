#pragma once

#include "ConsoleContext.h"
#include "ConsoleOptions.h"
#include "ConsoleSettings.h"
#include "MixerConsole.h"
#include "MixerFileHost.h"
#include "MixerModel.h"
#include "StatusLine.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class ConsolePanel;
class FaderSection;
class FileCommands;
class GlobalCommands;
class GroupSection;
class KnobSection;
class MainMenu;
class OscillatorSection;
class PanMuteSoloSection;
class StripNameSection;
class StripOutput;
class StripSection;
class TMidiOutput;
class TQXEdit;

// The main window: composes the panel, the menu, the status line and the
// strip sections around one mixer model and one MIDI output, and runs the
// start-up and close sequences.
class TForm1 : public QMainWindow, public MixerConsole, public MixerFileHost
{
    Q_OBJECT
public:
    static constexpr auto Caption = "ZPK64 Tarnovelle v0.60 qx";

    explicit TForm1(ConsoleOptions options = {});
    ~TForm1() override;

    // Creation: disables the window, runs the start-up work (behind the
    // splash when enabled), builds the fader hints.
    void FormCreate();
    // The start-up work the splash's timer runs once.
    void startupWork();

    void ResetValuesToDefault(int selector) override;
    void UpdateControls(int selector) override;
    void FaderHintsInit();
    void FaderHintsUpdate() override;
    QWidget* popupOwner() override { return this; }
    QPoint windowOrigin() const override { return frameGeometry().topLeft(); }

    // The whole setup as the controls and the model hold it, and back.
    MixerSetup captureSetup() const override;
    void applySetup(const MixerSetup& setup) override;
    QString lastDirectory() const override { return LastDirectory; }
    void setLastDirectory(const QString& folder) override { LastDirectory = folder; }
    QString initialDirectory() const override { return m_initialDirectory; }

    void OpenDevs();
    void CloseDevs();
    void StayonTop1Click();
    void Exit1Click();

    // Whether a screen of this size gets the resolution warning.
    static bool needsResolutionWarning(const QSize& screen);

    MixerModel& model() { return m_model; }
    TMidiOutput* MidiOutput1 = nullptr;
    MainMenu* menu() const { return m_menu; }
    StatusLine& status() { return m_status; }
    ConsoleContext context();
    FaderSection* faders() const { return m_faders; }
    GroupSection* groups() const { return m_groups; }
    KnobSection* knobs() const { return m_knobs; }
    StripNameSection* names() const { return m_names; }
    PanMuteSoloSection* channels() const { return m_channels; }
    OscillatorSection* oscillators() const { return m_oscillators; }
    FileCommands* files() const { return m_files; }
    GlobalCommands* globals() const { return m_globals; }
    ConsolePanel* panel() const { return m_panel; }
    TQXEdit* MidiOutText = nullptr;

    int SelectedMidiInput = 0;
    int SelectedMidiOutput = 0;
    int SettingsVersion = 0;
    QString LastDirectory;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void wireMenu();
    void selectOutput();
    void useVirtualPort(const QString& why);
    void warn(const QString& caption, const QString& text);
    void setStayOnTop(bool on);

    ConsoleOptions m_options;
    ConsoleSettings m_settings;
    MixerModel m_model;
    StatusLine m_status;
    std::unique_ptr<StripOutput> m_output;
    ConsolePanel* m_panel = nullptr;
    MainMenu* m_menu = nullptr;
    FaderSection* m_faders = nullptr;
    GroupSection* m_groups = nullptr;
    KnobSection* m_knobs = nullptr;
    StripNameSection* m_names = nullptr;
    PanMuteSoloSection* m_channels = nullptr;
    OscillatorSection* m_oscillators = nullptr;
    FileCommands* m_files = nullptr;
    GlobalCommands* m_globals = nullptr;
    // The folder the open and save dialogs start in.
    QString m_initialDirectory;
    std::vector<StripSection*> m_sections;
    bool m_closed = false;
};
