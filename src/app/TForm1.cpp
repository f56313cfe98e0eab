/*
 * Builds and runs the console window. It assembles the MIDI backends, an optional built-in synth,
 * the output and input, the Mixer with its sinks, the panel sections and the menu, then drives
 * start-up, settings changes and shutdown. Port handling follows one cycle: CloseDevs, choose
 * ports, then OpenDevs. Port answers that arrive later come back through showAnsweredPort, which
 * refreshes the port display, the thru item, the song action and the installed card driver. The
 * destructor and FormClose tear things down so that worker threads and timers stop before what
 * they reach goes.
 */
#include "TForm1.h"

#include "CardDriverFactory.h"
#include "CardDriverHost.h"
#include "CardEffectSink.h"
#include "ConsolePanel.h"
#include "ControllerPorts.h"
#include "EmidioutputError.h"
#include "FaderPopupMenu.h"
#include "FaderSection.h"
#include "FileCommands.h"
#include "FileTypeRegistration.h"
#include "GroupSection.h"
#include "HelpCommands.h"
#include "InputFollower.h"
#include "JoinedMidiBackend.h"
#include "InputPortPolicy.h"
#include "KnobPopupMenu.h"
#include "KnobSection.h"
#include "LearnMidiActions.h"
#include "LcdFonts.h"
#include "MainMenu.h"
#include "MidiBackendFactory.h"
#include "MidiOutputSink.h"
#include "MidiSysExSink.h"
#include "MidiThru.h"
#include "Mixer.h"
#include "MixerEffectSettings.h"
#include "OscPopupMenu.h"
#include "OscillatorSection.h"
#include "OutputPortPolicy.h"
#include "RemoteControl.h"
#include "RemoteServer.h"
#include "SongCommands.h"
#include "PanMuteSoloSection.h"
#include "PortChoice.h"
#include "StatusLineView.h"
#include "StripNameSection.h"
#include "SynthCardDriver.h"
#include "SynthEngine.h"
#include "SynthMidiBackend.h"
#include "TBindingsBox.h"
#include "TFXSettingsBox.h"
#include "TLoadBox.h"
#include "TMidiInput.h"
#include "TMidiOutput.h"
#include "TQXEdit.h"
#include "TSettingsBox.h"
#include "TSysInfoBox.h"
#include "TThreadTimer.h"
#include "backends/null/NullMidiBackend.h"
#include "backends/null/NullMidiInputBackend.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {
MidiBackends takeBackends(ConsoleOptions& options, const ConsoleSettings& settings)
{
    // Backends passed in the options are taken as a set and moved out of them, so options.backend
    // is null afterwards; without them, the settings' MIDI API creates the backends.
    MidiBackends backends = !options.backend
                                ? createMidiBackends(settings.midiApi())
                                : MidiBackends{std::move(options.backend), std::move(options.inputBackend),
                                               std::move(options.controllerInputBackend),
                                               std::move(options.feedbackBackend)};
    // A stack without them leaves the controller's choices with no port.
    if (!backends.input)
        backends.input = std::make_unique<NullMidiInputBackend>("No MIDI input port");
    if (!backends.controllerInput)
        backends.controllerInput = std::make_unique<NullMidiInputBackend>("No MIDI input port");
    if (!backends.feedbackOutput)
        backends.feedbackOutput = std::make_unique<NullMidiBackend>("No MIDI output port");
    return backends;
}

// The built-in synth as the settings and the MIDI stack in use set it up;
// null beside an injected backend unless the options ask for it.
std::shared_ptr<SynthEngine> makeSynth(const ConsoleOptions& options,
                                       const ConsoleSettings& settings, bool injected,
                                       const std::string& midiStack)
{
    if (injected && !options.synth)
        return nullptr;
    SynthOptions synth = options.synth.value_or(SynthOptions{});
    // Only a synth set up from the settings takes the sound font and audio driver from them;
    // options that carry synth settings keep their own.
    if (!options.synth) {
        synth.soundFont = settings.soundFont().toStdString();
        synth.audioDriver = settings.audioDriver().toStdString();
    }
    // An empty stack name is filled with the output backend's API name, so the synth follows the
    // MIDI stack in use.
    if (synth.midiStack.empty())
        synth.midiStack = midiStack;
    return std::make_shared<SynthEngine>(synth);
}

// The menu commands that reset and / or refresh one aspect and say so.
struct RefreshCommand
{
    // Pointer to the MainMenu member that holds the action, resolved against the live menu in
    // wireMenu.
    QAction* MainMenu::*item;
    bool reset;
    bool update;
    MixerAspect aspect;
    const char* status;
};
// Each row resets and then calls UpdateControls for its aspect. For example, ResetFaderValues1
// does both for the faders, SendFaderValues1 only updates, and ResetMidiChannels1 only resets.
constexpr RefreshCommand RefreshCommands[] = {
    {&MainMenu::SendallValues1, false, true, MixerAspect::All, "Send finished (All Values)"},
    {&MainMenu::SendFaderValues1, false, true, MixerAspect::Faders, "Send finished (Fader)"},
    {&MainMenu::SendPanValues1, false, true, MixerAspect::Pans, "Send finished (Panning)"},
    {&MainMenu::SendKnobValues1, false, true, MixerAspect::Knobs, "Send finished (All Knobs)"},
    {&MainMenu::ResetFaderValues1, true, true, MixerAspect::Faders, "Default Fader Positions"},
    {&MainMenu::CenterPanning1, true, true, MixerAspect::Pans, "Default Panning"},
    {&MainMenu::ResetKnobValues1, true, true, MixerAspect::Knobs, "Full Knob-reset done"},
    {&MainMenu::ResetMidiChannels1, true, false, MixerAspect::MidiChannels, "Default Midi Channels"},
    {&MainMenu::ResetGroupValues1, true, true, MixerAspect::Groups, "Full Fadergroup-reset done"},
};
} // namespace

TForm1::TForm1(ConsoleOptions options)
    : m_options(std::move(options)), m_settings(m_options.settingsFile)
{
    setWindowTitle(QString::fromLatin1(Caption));
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    move(200, 20);

    // Checked before takeBackends, which moves the injected backend out of m_options.
    const bool injected = m_options.backend != nullptr;
    MidiBackends backends = takeBackends(m_options, m_settings);
    // Takes the API name of the plain stack's output, before that output is wrapped below.
    m_synth = makeSynth(m_options, m_settings, injected, backends.output->apiName());
    if (m_synth) {
        // With a synth, the output becomes one joined backend over the stack and the synth;
        // startupWork and onBuiltInSynth then find the synth as a port by its name.
        backends.output = std::make_unique<JoinedMidiBackend>(
            std::move(backends.output), std::make_unique<SynthMidiBackend>(m_synth));
        // Said once each: the font or the audio failed, the device went.
        connect(m_synth.get(), &SynthEngine::news, this,
                [this](const QString& text) { status().show(text); }, Qt::QueuedConnection);
    }
    MidiOutput1 = new TMidiOutput(std::move(backends.output), this);
    MidiInput1 = new TMidiInput(std::move(backends.input), this);
    // Built in this order because each object takes references to ones made just above: the sink
    // to the output, the Mixer to the sink, and the policy to the output and the Mixer's status.
    m_sink = std::make_unique<MidiOutputSink>(*MidiOutput1);
    m_mixer = std::make_unique<Mixer>(*m_sink);
    m_ports = std::make_unique<OutputPortPolicy>(*MidiOutput1, m_mixer->status());
    m_inputPorts = std::make_unique<InputPortPolicy>(*MidiInput1);
    // What arrives goes on to the output from the input's thread; the
    // strips follow a copy of it here.
    m_thru = std::make_unique<MidiThru>(MidiOutput1->backend());
    m_thru->setEnabled(m_settings.midiThru());
    MidiInput1->setThru(m_thru.get());
    m_follower = new InputFollower(*MidiInput1, *m_thru, *m_mixer, this);
    m_controller = new ControllerPorts(std::move(backends.controllerInput),
                                       std::move(backends.feedbackOutput), *m_mixer, this);
    // Every change to the learned bindings is written at once; a failed write only shows on the
    // status line.
    connect(&m_controller->surface(), &ControllerSurface::bindingsChanged, this, [this] {
        if (!m_settings.writeBindings(m_controller->surface().bindings()))
            status().show(m_settings.lastError());
    });
    connect(MidiOutput1, &TMidiOutput::portLost, this, &TForm1::showPortNews);
    connect(MidiOutput1, &TMidiOutput::portRestored, this, &TForm1::showPortNews);
    // Passed on only when the policy awaited an answer. The open made by silenceOutputInUse
    // follows a close() that cleared m_awaited, so its answer does nothing here.
    connect(MidiOutput1, &TMidiOutput::opened, this, [this] {
        if (const auto shown = m_ports->opened())
            showAnsweredPort(shown->text, shown->toolTip);
    });
    connect(MidiOutput1, &TMidiOutput::openFailed, this, [this] {
        if (const auto shown = m_ports->openFailed())
            showAnsweredPort(shown->text, shown->toolTip);
    });
    m_sysEx = std::make_unique<MidiSysExSink>(*MidiOutput1, m_mixer->status());
    m_card = std::make_unique<CardDriverHost>();
    // m_cardDriver must be set before installCardDriver reads it; startupWork later replaces it
    // with the value stored with the choices.
    m_cardDriver = m_settings.cardDriver();
    // Called again from showAnsweredPort, so the driver follows the port once a port has answered.
    installCardDriver();
    // The effect sink goes through the card host, so the Mixer's effect sends reach whichever
    // driver is installed.
    m_cardEffects = std::make_unique<CardEffectSink>(*m_card);
    m_mixer->setEffectSink(m_cardEffects.get());
    m_effects = std::make_unique<MixerEffectSettings>(*m_mixer);

    m_menu = new MainMenu(menuBar());
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setAccessibleName(QStringLiteral("Status"));
    bar->addWidget(new StatusLineView(m_mixer->status(), bar), 1);
    setStatusBar(bar);

    m_panel = new ConsolePanel(this);
    setCentralWidget(m_panel);
    // The fixed-size constraint makes the window take its content's size and keeps the user from
    // resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MidiOutText = new TQXEdit(m_panel, TQXEdit::Face::Text);
    MidiOutText->setObjectName(QStringLiteral("MidiOutText"));
    MidiOutText->setGeometry(15, 23, 92, 15);
    MidiOutText->setAccessibleName(QStringLiteral("MIDI output port"));

    m_faders = new FaderSection(*m_mixer, m_panel);
    m_groups = new GroupSection(*m_mixer, m_panel);
    m_knobs = new KnobSection(*m_mixer, m_panel);
    m_names = new StripNameSection(*m_mixer, m_panel);
    m_channels = new PanMuteSoloSection(*m_mixer, m_panel);
    m_oscillators = new OscillatorSection(*m_mixer, m_panel);
    m_files = new FileCommands(*m_mixer, *this, m_menu->Save1, this);
    m_remote = new RemoteControl(*m_mixer, m_settings, this);
    m_learn = new LearnMidiActions(m_controller->surface(), this);
    // Names count from 1 while the popup's Tag counts from 0, so Tag 0 gives "Fader 1".
    m_learn->addTo(m_faders->popupMenu(),
                   [this] { return QStringLiteral("Fader %1").arg(m_faders->popupMenu()->Tag + 1); });
    m_learn->addTo(m_knobs->popupMenu(),
                   [this] { return QStringLiteral("Knob %1").arg(m_knobs->popupMenu()->Tag + 1); });
    m_learn->addTo(m_groups->popupMenu(),
                   [this] { return QStringLiteral("Group %1").arg(m_groups->popupStrip() + 1); });
    m_learn->addTo(m_oscillators->popupMenu(), [this] {
        return QStringLiteral("Oscillator %1").arg(m_oscillators->popupMenu()->Tag + 1);
    });
    m_learn->attach(m_panel, {QStringLiteral("Pan "), QStringLiteral("Mute "), QStringLiteral("Solo ")});
    // Songs play through the thru's chain: a muted strip's level is held
    // back as the thru holds it.
    m_songs = new SongCommands(*MidiOutput1, *m_mixer, *m_thru, *m_menu->PlayMidiFile1, *this,
                               [this](const QString& text) { warn(QString::fromLatin1(Caption), text); });

    // Ticks every 1 ms on a time-critical thread; followOscillators turns it on and off as the
    // oscillators do.
    Timer = new TThreadTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1);
    Timer->setThreadPriority(TThreadPriority::TimeCritical);
    connect(Timer, &TThreadTimer::OnTimer, this, &TForm1::TimerTimer);
    connect(m_mixer.get(), &Mixer::changed, this, &TForm1::followOscillators);

    wireMenu();
}

void TForm1::TimerTimer()
{
    m_mixer->oscillatorTick();
}

void TForm1::followOscillators(int, MixerAspect aspect)
{
    // Timer is checked because the destructor sets it to null; changes of other aspects leave the
    // timer as it is.
    if (aspect == MixerAspect::Oscillators && Timer)
        Timer->setEnabled(m_mixer->anyOscillatorOn());
}

void TForm1::wireMenu()
{
    const MainMenu& m = *m_menu;
    Mixer& mixer = *m_mixer;
    connect(m.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(m.StayonTop1, &QAction::triggered, this, &TForm1::StayonTop1Click);
    // Over an output that cannot take a second sender there is no thru: the
    // item follows the open port (OpenDevs).
    m.MidiThru1->setEnabled(m_thru->available());
    m.MidiThru1->setChecked(m_thru->enabled());
    connect(m.MidiThru1, &QAction::toggled, this, [this](bool on) {
        m_thru->setEnabled(on);
        m_settings.writeMidiThru(on);
    });
    connect(m.Settings1, &QAction::triggered, this, &TForm1::Settings1Click);
    for (const RefreshCommand& c : RefreshCommands)
        connect(m.*c.item, &QAction::triggered, this, [&mixer, c] {
            if (c.reset)
                mixer.ResetValuesToDefault(c.aspect);
            if (c.update)
                mixer.UpdateControls(c.aspect);
            mixer.status().show(QString::fromLatin1(c.status));
        });
    // Connects an action to a Mixer method with no arguments through a member pointer, and shows
    // the fixed status text after the method runs.
    const auto command = [this, &mixer](QAction* item, void (Mixer::*run)(), const char* status) {
        connect(item, &QAction::triggered, this, [&mixer, run, status] {
            (mixer.*run)();
            mixer.status().show(QString::fromLatin1(status));
        });
    };
    command(m.GSReset1, &Mixer::resetAll, "Full Reset done");
    command(m.ResetLabels1, &Mixer::resetLabels, "Default Labels");
    command(m.MidiReset1, &Mixer::resetAllControllers, "Send finished (Reset all Controllers)");
    command(m.Panic1, &Mixer::allNotesOff, "Send finished (All notes off)");
    connect(m.Muteall1, &QAction::triggered, this, [&mixer] {
        mixer.setAllMutes(true);
        mixer.status().show(QStringLiteral("Mute done"));
    });
    connect(m.Unmuteall1, &QAction::triggered, this, [&mixer] {
        mixer.setAllMutes(false);
        mixer.status().show(QStringLiteral("Unmute done"));
    });
    connect(m.New1, &QAction::triggered, m_files, &FileCommands::New1Click);
    connect(m.Open1, &QAction::triggered, m_files, &FileCommands::Open1Click);
    connect(m.Save1, &QAction::triggered, m_files, &FileCommands::Save1Click);
    connect(m.SaveAs1, &QAction::triggered, m_files, &FileCommands::SaveAs1Click);
    // Parented to the window, so the help commands live as long as it does.
    auto* help = new HelpCommands(this);
    connect(m.MIDIController1, &QAction::triggered, help, &HelpCommands::MIDIController1Click);
    connect(m.About1, &QAction::triggered, help, &HelpCommands::About1Click);
    connect(m.FXSettings1, &QAction::triggered, this, &TForm1::FXSettings1Click);
    connect(m.RemoteControl1, &QAction::triggered, m_remote, &RemoteControl::openDialog);
    connect(m.SystemInformation1, &QAction::triggered, this, &TForm1::SystemCardInformation1Click);
    connect(m.ControllerBindings1, &QAction::triggered, this, &TForm1::ControllerBindings1Click);
}

void TForm1::ControllerBindings1Click()
{
    ControllerSurface& surface = m_controller->surface();
    // rows is a lambda so the open box can rebuild its list on every bindingsChanged, for example
    // after forget removes one.
    const auto rows = [&surface] {
        // In the panel's order, whatever order they were learned in.
        const QStringList order = MixerControls::all();
        QList<ControlBinding> bindings = surface.bindings().bindings();
        // A control missing from MixerControls::all() gets index -1 and sorts first.
        std::sort(bindings.begin(), bindings.end(), [&](const auto& a, const auto& b) {
            return order.indexOf(a.control) < order.indexOf(b.control);
        });
        QList<TBindingsBox::Row> list;
        for (const ControlBinding& b : bindings)
            list.append({b.control, b.message.text(), int(b.mode)});
        return list;
    };
    TBindingsBox::Callbacks callbacks;
    callbacks.forget = [&surface](const QString& control) { surface.forget(control); };
    callbacks.setTakeover = [&surface](const QString& control, int mode) {
        // The mode is clamped to 0..2 before the cast, so a value of 5 becomes 2.
        surface.setTakeover(control, TakeoverMode(std::clamp(mode, 0, 2)));
    };
    TBindingsBox box(rows(), std::move(callbacks), this);
    // The connection's context is the local box, so it ends when exec returns and the box is
    // destroyed.
    connect(&surface, &ControllerSurface::bindingsChanged, &box, [&box, rows] { box.setRows(rows()); });
    box.exec();
}

bool TForm1::onBuiltInSynth() const
{
    // A closed output, or any port other than the synth, makes this false, so installCardDriver
    // then picks the driver named in the settings.
    return m_synth && MidiOutput1->isOpen() &&
           MidiOutput1->ProductName() == QLatin1String(SynthEngine::Name);
}

void TForm1::installCardDriver()
{
    // "none" wins first; next comes the synth driver when the open port is the built-in synth;
    // otherwise createCardDriver makes the driver named in m_cardDriver over the SysEx sink.
    const InstalledDriver wanted = m_cardDriver == QLatin1String("none") ? InstalledDriver::None
                                   : onBuiltInSynth()                    ? InstalledDriver::Synth
                                                                         : InstalledDriver::Gs;
    // Nothing is reinstalled while the kind stays the same, so repeated port answers keep the
    // current driver.
    if (wanted == m_installedDriver)
        return;
    m_installedDriver = wanted;
    if (wanted == InstalledDriver::Synth)
        m_card->install(CardDriverName, std::make_unique<SynthCardDriver>(m_synth));
    else
        m_card->install(CardDriverName, createCardDriver(m_cardDriver.toStdString(), *m_sysEx));
}

void TForm1::silenceOutputInUse(const std::function<void()>& then)
{
    // Deleting an earlier waiting object disconnects its answers, so a switch still waiting is
    // dropped together with its `then`.
    delete m_silencing;
    // If the output cannot be opened at all, there is nothing to silence and `then` runs at once.
    if (!MidiOutput1->OpenDevice()) {
        then();
        return;
    }
    // A port that opened at once gets all notes off, then closes before `then` selects and reopens
    // ports.
    if (!MidiOutput1->isOpening()) {
        m_mixer->allNotesOff();
        m_ports->close();
        then();
        return;
    }
    // Sends are refused until the stack has the port open: Panic waits for it.
    auto* waiting = new QObject(this);
    m_silencing = waiting;
    const auto answered = [this, waiting, then](bool open) {
        // A stale answer does nothing. The first of opened or openFailed to arrive clears
        // m_silencing and runs the rest.
        if (m_silencing != waiting)
            return;
        m_silencing = nullptr;
        waiting->deleteLater();
        // A failed open sends no Panic, but it still closes the output and goes on.
        if (open)
            m_mixer->allNotesOff();
        m_ports->close();
        then();
    };
    connect(MidiOutput1, &TMidiOutput::opened, waiting, [answered] { answered(true); });
    connect(MidiOutput1, &TMidiOutput::openFailed, waiting, [answered] { answered(false); });
}

void TForm1::FXSettings1Click()
{
    // The effects box is made once and reused; learning is attached only when it is made, so its
    // controls are attached once.
    if (!m_fxSettings) {
        m_fxSettings = new TFXSettingsBox(*m_effects, this);
        m_learn->attach(m_fxSettings, MixerControls::effects());
    }
    m_fxSettings->showSettings();
}

void TForm1::SystemCardInformation1Click()
{
    TSysInfoBox box(*m_card, this);
    box.exec();
}

TForm1::~TForm1()
{
    // The input's thread reaches the thru and the Mixer's copy: it stops
    // before they go.
    m_inputPorts->close();
    // Everything that reaches the Mixer goes before it; the timer's worker
    // is joined first.
    delete std::exchange(Timer, nullptr);
    delete m_fxSettings;
    delete m_remote;
    // The player's thread stops before the output, the thru and the Mixer go.
    delete std::exchange(m_songs, nullptr);
    delete m_files;
    delete m_learn;
    delete m_controller;
    // The panel and the menu go here, before the members held by unique_ptr, such as the Mixer,
    // are destroyed after this body.
    delete m_panel;
    delete m_menu;
}

StatusLine& TForm1::status()
{
    return m_mixer->status();
}

void TForm1::FormCreate()
{
    // The window stays disabled during start-up, so no menu item or control acts before settings
    // and ports are in place.
    setEnabled(false);
    if (m_options.splash) {
        TLoadBox splash([this] { startupWork(); }, this);
        splash.exec();
    } else {
        startupWork();
    }
    // Shown once the splash is gone and the window is up, so it never hides
    // behind either.
    if (m_pendingWarning) {
        // With a warn hook in the options the warning runs at once; otherwise it is posted to the
        // event loop and appears after the window is shown. exchange empties it first, so it runs
        // only once.
        if (m_options.warn)
            std::exchange(m_pendingWarning, {})();
        else
            QTimer::singleShot(0, this, [this] { std::exchange(m_pendingWarning, {})(); });
    }
}

void TForm1::startupWork()
{
    // Look for the card's own output port; the highest matching index wins.
    // Without one the built-in synth plays, else the console's own port (the
    // first port may be one that plays nothing, such as ALSA's Midi Through).
    const int fallback = m_synth ? m_ports->portNamed(QLatin1String(SynthEngine::Name))
                                 : MidiBackend::VirtualPort;
    // The scan leaves `fallback` when no card port is listed: the synth's index, or the virtual
    // port when there is no synth or portNamed finds none.
    SelectedMidiOutput = m_ports->cardPort(fallback);

    ConsoleSettings::Values defaults;
    defaults.windowTop = frameGeometry().top();
    defaults.windowLeft = frameGeometry().left();
    defaults.selectedMidiOutput = SelectedMidiOutput;
    // The default name follows the scan: the virtual port's name, or the name listed at the index
    // found; value() gives an empty string for an index past the list.
    defaults.selectedMidiOutputName = SelectedMidiOutput == MidiBackend::VirtualPort
                                          ? TMidiOutput::virtualPortName()
                                          : m_ports->ports().value(SelectedMidiOutput);

    // No readable version (first run) or another release's: this release's
    // defaults are written once and nothing is read. The general options
    // are kept either way.
    const bool firstRun = !m_settings.readVersion(SettingsVersion);
    if (firstRun)
        SettingsVersion = 0;
    // A stored index without a name (older settings) is taken as it is.
    ConsoleSettings::Values unnamed = defaults;
    // The name is cleared in the fallback values, so an index stored without a name reads back
    // nameless rather than with the scan's name, and is then taken as it is.
    unnamed.selectedMidiOutputName.clear();
    const ConsoleSettings::Values v = m_settings.read(unnamed);
    m_enableOscillators = v.enableOscillators;
    m_cardDriver = v.cardDriver;
    // Only settings of this release restore the window position, folder, stay-on-top and port
    // choices; any other version writes the defaults and keeps the scanned output.
    if (SettingsVersion == ConsoleSettings::CurrentVersion) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        const QRect frame(QPoint(v.windowLeft, v.windowTop), frameGeometry().size());
        // The saved frame and each screen's available area go to placeOnScreens before the window
        // moves.
        move(placeOnScreens(frame, screens));
        m_initialDirectory = v.lastDir;
        LastDirectory = v.lastDir;
        if (v.stayOnTop)
            setStayOnTop(true);
        SelectedMidiInput = v.selectedMidiInput;
        SelectedMidiOutput = v.selectedMidiOutput;
        SelectedMidiInputName = v.selectedMidiInputName;
        SelectedMidiOutputName = v.selectedMidiOutputName;
    } else {
        m_settings.writeDefaults(defaults);
        SelectedMidiOutputName = defaults.selectedMidiOutputName;
    }
    // Checked once, after both the read and any write of the defaults.
    if (!m_settings.lastError().isEmpty())
        status().show(m_settings.lastError());
    // The first run tells the desktop about mixer files, once.
    if (firstRun) {
        if (const QString error = RegisterFiletype(true); !error.isEmpty())
            status().show(QStringLiteral("The mixer file type was not registered: ") + error);
    }

    // Every aspect is reset first, and CloseDevs leaves no port open before the remembered ports
    // are chosen.
    m_mixer->ResetValuesToDefault(MixerAspect::All);
    m_oscillators->setOscillatorsEnabled(m_settings.enableOscillators());
    m_controller->surface().setOscillatorsEnabled(m_settings.enableOscillators());
    CloseDevs();

    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && needsResolutionWarning(screen->size()))
        m_pendingWarning = [this] {
            warn(QStringLiteral("Resolution below 1024x768"),
                 QStringLiteral("Your Resolution is below 1024x768. If you want to use Tarnovelle with "
                                "other Applications, you should change it."));
        };

    // The input and output are selected before bindings and controller ports, and OpenDevs opens
    // them all together afterwards.
    m_inputPorts->select(SelectedMidiInput, SelectedMidiInputName);
    selectRememberedOutput();
    {
        // Signals are blocked so that loading the bindings does not write them straight back
        // through bindingsChanged.
        const QSignalBlocker loading(&m_controller->surface());
        m_controller->surface().setBindings(m_settings.bindings());
    }
    m_controller->select(m_settings.controllerInput(), m_settings.controllerFeedback());
    OpenDevs();
    // The remote starts last, after the Mixer is reset and the ports are open.
    m_remote->startFromSettings();
    setEnabled(true);
}

void TForm1::selectRememberedOutput()
{
    // select() takes SelectedMidiOutput by reference and moves it to wherever the name is found
    // now.
    const OutputPortPolicy::Display selected =
        m_ports->select(SelectedMidiOutput, SelectedMidiOutputName);
    // Settings from before names were kept learn the name of the port found.
    if (MidiOutput1->DeviceID() != MidiBackend::VirtualPort && SelectedMidiOutputName.isEmpty())
        SelectedMidiOutputName = MidiOutput1->ProductName();
    // Shows the display that select() returned.
    showPort(selected.text, selected.toolTip);
}

void TForm1::Settings1Click()
{
    // The port in use, found again by its name if the dialog is cancelled.
    int inUse = MidiOutput1->DeviceID();
    const QString inUseName = MidiOutput1->ProductName();
    // Ports stay closed for the whole dialog, so the lists below are read with nothing open.
    CloseDevs();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList outputs = m_ports->ports();
    const QStringList inputs = m_inputPorts->ports();
    QApplication::restoreOverrideCursor();

    // A remembered port that is not listed now shows no selection, and OK
    // without a pick keeps it.
    TSettingsBox::Choices current;
    // find() maps the remembered ports onto the fresh lists; NotFound (-1) leaves the dialog's
    // list with no selection.
    current.SelectedMidiOutput = PortChoice::find(outputs, SelectedMidiOutput, SelectedMidiOutputName);
    current.selectedMidiOutputName = SelectedMidiOutputName;
    current.SelectedMidiInput = PortChoice::find(inputs, SelectedMidiInput, SelectedMidiInputName);
    current.selectedMidiInputName = SelectedMidiInputName;
    current.enableOscillators = m_enableOscillators;
    current.cardDriver = m_cardDriver;
    current.controllerInputName = m_controller->inputName();
    current.controllerFeedbackName = m_controller->feedbackName();
    TSettingsBox box(inputs, outputs, current, [this](bool reg) { return RegisterFiletype(reg); }, this);
    if (inputs.isEmpty())
        box.disableInput(QStringLiteral("No MIDI input port"));
    box.setControllerPorts(m_controller->inputPorts(), m_controller->feedbackPorts());

    if (box.exec() == QDialog::Accepted) {
        const TSettingsBox::Choices chosen = box.chosen();
        // True only when an output was picked and its name differs from the one in use; picking
        // the same port again skips the Panic.
        const bool leaving =
            chosen.SelectedMidiOutput >= 0 && chosen.selectedMidiOutputName != inUseName;
        if (chosen.SelectedMidiOutput >= 0) {
            SelectedMidiOutput = chosen.SelectedMidiOutput;
            SelectedMidiOutputName = chosen.selectedMidiOutputName;
        }
        // The remembered input is kept when there is no input port or none was picked.
        if (!inputs.isEmpty() && chosen.SelectedMidiInput >= 0) {
            SelectedMidiInput = chosen.SelectedMidiInput;
            SelectedMidiInputName = chosen.selectedMidiInputName;
        }
        m_enableOscillators = chosen.enableOscillators;
        m_cardDriver = chosen.cardDriver;
        ConsoleSettings::Values v;
        v.selectedMidiInput = SelectedMidiInput;
        v.selectedMidiOutput = SelectedMidiOutput;
        v.selectedMidiInputName = SelectedMidiInputName;
        v.selectedMidiOutputName = SelectedMidiOutputName;
        v.enableOscillators = m_enableOscillators;
        v.cardDriver = m_cardDriver;
        // apply captures copies so it can run later, when the waiting open in silenceOutputInUse
        // answers.
        const auto apply = [this, v, chosen] {
            selectRememberedOutput();
            if (!m_settings.writeChoices(v) ||
                !m_settings.writeControllerPorts(chosen.controllerInputName,
                                                 chosen.controllerFeedbackName))
                status().show(m_settings.lastError());
            m_controller->select(chosen.controllerInputName, chosen.controllerFeedbackName);
            m_inputPorts->select(SelectedMidiInput, SelectedMidiInputName);
            OpenDevs();
        };
        if (leaving)
            silenceOutputInUse(apply);
        else
            apply();
        return;
    }
    // Cancel selects the port that was in use again, by its name, into a local index, so the
    // remembered choice does not change.
    if (inUse != MidiBackend::VirtualPort) {
        const OutputPortPolicy::Display selected = m_ports->select(inUse, inUseName);
        showPort(selected.text, selected.toolTip);
    }
    m_inputPorts->select(SelectedMidiInput, SelectedMidiInputName);
    // The controller selects again the ports it already had.
    m_controller->select(m_controller->inputName(), m_controller->feedbackName());
    OpenDevs();
}

QString TForm1::RegisterFiletype(bool Register)
{
    // A hook in the options takes the place of the desktop registration; an empty returned string
    // means success.
    if (m_options.registerFiletype)
        return m_options.registerFiletype(Register);
    FileTypeRegistration registration(FileTypeRegistration::forThisProgram());
    return Register ? registration.registerType() : registration.unregisterType();
}

void TForm1::showPortNews(const QString& text)
{
    // The output port went away or is back.
    status().show(text);
}

void TForm1::showPort(const QString& text, const QString& toolTip)
{
    MidiOutText->setString_(text);
    MidiOutText->setToolTip(toolTip);
}

void TForm1::OpenDevs()
{
    // A controller's messages are gestures, never music: its port is not
    // opened as the main input as well.
    if (m_controller->inputName().isEmpty() || MidiInput1->ProductName() != m_controller->inputName())
        m_inputPorts->open();
    // The display's current text and tooltip, as select() left them, go to open() as what to show
    // once the port is open.
    const OutputPortPolicy::Display current{MidiOutText->String_(), MidiOutText->toolTip()};
    const OutputPortPolicy::Display opened = m_ports->open(current);
    showAnsweredPort(opened.text, opened.toolTip);
    // Last: on JACK each connection made stalls the server's cycles a moment,
    // which would crowd the feedback's paced values together.
    m_controller->open();
}

void TForm1::showAnsweredPort(const QString& text, const QString& toolTip)
{
    // Every port answer updates the display and then what depends on the open port: thru
    // availability, the song action and the card driver.
    showPort(text, toolTip);
    m_menu->MidiThru1->setEnabled(m_thru->available());
    m_songs->outputChanged();
    installCardDriver();
}

void TForm1::CloseDevs()
{
    // A port being left that has not opened yet gets no Panic any more.
    delete m_silencing;
    // A song stops (with what Panic sends) while the port is still open.
    m_songs->outputClosing();
    m_inputPorts->close();
    m_controller->close();
    m_ports->close();
}

bool TForm1::needsResolutionWarning(const QSize& screen)
{
    // Used only at start-up, to decide whether the resolution warning is queued for after the
    // window appears.
    return screen.width() < 1024 && screen.height() < 768;
}

void TForm1::warn(const QString& caption, const QString& text)
{
    // A warn hook in the options replaces the message box.
    if (m_options.warn) {
        m_options.warn(caption, text);
        return;
    }
    QMessageBox::warning(this, caption, text, QMessageBox::Ok);
}

void TForm1::setStayOnTop(bool on)
{
    m_menu->StayonTop1->setChecked(on);
    // In Qt, changing window flags hides a visible window, so it is shown again when it was
    // visible before.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();
}

void TForm1::StayonTop1Click()
{
    // The action has already toggled its check mark.
    setStayOnTop(m_menu->StayonTop1->isChecked());
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    // closeEvent and other callers may both reach this; m_closed makes every call after the first
    // do nothing.
    if (m_closed)
        return;
    m_closed = true;
    // No oscillator message after the port closes.
    Timer->setEnabled(false);
    if (m_fxSettings)
        m_fxSettings->close();
    if (m_options.fonts)
        m_options.fonts->unload();
    // At close only the window, folder, stay-on-top and port choices are written; the oscillator
    // and driver choices were written when they changed in Settings1Click.
    ConsoleSettings::Values v;
    v.windowTop = frameGeometry().top();
    v.windowLeft = frameGeometry().left();
    v.lastDir = LastDirectory;
    v.stayOnTop = m_menu->StayonTop1->isChecked();
    v.selectedMidiInput = SelectedMidiInput;
    v.selectedMidiOutput = SelectedMidiOutput;
    v.selectedMidiInputName = SelectedMidiInputName;
    v.selectedMidiOutputName = SelectedMidiOutputName;
    if (!m_settings.writeOnClose(v))
        qWarning("%s", qPrintable(m_settings.lastError()));
    // No page moves anything once the ports close.
    m_remote->server().stop();
    CloseDevs();
}
