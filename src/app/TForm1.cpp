#include "TForm1.h"

#include "ConsolePanel.h"
#include "EmidioutputError.h"
#include "FaderSection.h"
#include "FileCommands.h"
#include "GlobalCommands.h"
#include "GroupSection.h"
#include "KnobSection.h"
#include "LcdFonts.h"
#include "MainMenu.h"
#include "MidiBackendFactory.h"
#include "OscillatorSection.h"
#include "PanMuteSoloSection.h"
#include "StripNameSection.h"
#include "TRangeSlider.h"
#include "TXSpinSlider.h"
#include "TQXSlider.h"
#include "StripOutput.h"
#include "TLoadBox.h"
#include "TMidiOutput.h"
#include "TQXEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

#include <array>

namespace {
// Output ports of the card, in the order the scan compares them.
constexpr std::array<const char*, 3> CardPortNames{"ZPK64XL MIDI Play", "ZPK64L MIDI Play",
                                                   "ZPK64S MIDI Play"};

std::unique_ptr<MidiBackend> takeBackend(ConsoleOptions& options, const ConsoleSettings& settings)
{
    if (options.backend)
        return std::move(options.backend);
    return createMidiBackend(settings.midiApi());
}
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

    MidiOutput1 = new TMidiOutput(takeBackend(m_options, m_settings), this);
    m_output = std::make_unique<StripOutput>(*MidiOutput1, m_status);

    m_menu = new MainMenu(menuBar());
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setAccessibleName(QStringLiteral("Status"));
    setStatusBar(bar);
    m_status = StatusLine(bar);

    m_panel = new ConsolePanel(this);
    setCentralWidget(m_panel);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MidiOutText = new TQXEdit(m_panel, TQXEdit::Face::Text);
    MidiOutText->setObjectName(QStringLiteral("MidiOutText"));
    MidiOutText->setGeometry(15, 23, 92, 15);
    MidiOutText->setAccessibleName(QStringLiteral("MIDI output port"));

    const ConsoleContext ctx = context();
    m_faders = new FaderSection(ctx, m_panel);
    m_groups = new GroupSection(ctx, m_panel);
    m_knobs = new KnobSection(ctx, m_panel);
    m_names = new StripNameSection(m_panel);
    m_channels = new PanMuteSoloSection(ctx, m_panel);
    m_oscillators = new OscillatorSection(m_panel);
    m_sections = {m_knobs, m_faders, m_groups, m_channels};
    m_files = new FileCommands(ctx, *this, m_menu->Save1, this);
    m_globals = new GlobalCommands(ctx, this);

    wireMenu();
}

void TForm1::wireMenu()
{
    const MainMenu& m = *m_menu;
    connect(m.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(m.StayonTop1, &QAction::triggered, this, &TForm1::StayonTop1Click);
    connect(m.ResetFaderValues1, &QAction::triggered, m_faders, &FaderSection::ResetFaderValues1Click);
    connect(m.SendFaderValues1, &QAction::triggered, m_faders, &FaderSection::SendFaderValues1Click);
    connect(m.ResetMidiChannels1, &QAction::triggered, m_faders, &FaderSection::ResetMidiChannels1Click);
    connect(m.ResetLabels1, &QAction::triggered, m_faders, &FaderSection::ResetLabels1Click);
    connect(m.ResetGroupValues1, &QAction::triggered, m_groups, &GroupSection::ResetAll1Click);
    connect(m.ResetKnobValues1, &QAction::triggered, m_knobs, &KnobSection::ResetKnobValues1Click);
    connect(m.SendKnobValues1, &QAction::triggered, m_knobs, &KnobSection::SendKnobValues1Click);
    connect(m.CenterPanning1, &QAction::triggered, m_channels, &PanMuteSoloSection::CenterPanning1Click);
    connect(m.SendPanValues1, &QAction::triggered, m_channels, &PanMuteSoloSection::SendPanValues1Click);
    connect(m.Muteall1, &QAction::triggered, m_channels, &PanMuteSoloSection::Muteall1Click);
    connect(m.Unmuteall1, &QAction::triggered, m_channels, &PanMuteSoloSection::Unmuteall1Click);
    connect(m.MidiReset1, &QAction::triggered, m_globals, &GlobalCommands::MidiReset1Click);
    connect(m.Panic1, &QAction::triggered, m_globals, &GlobalCommands::Panic1Click);
    connect(m.SendallValues1, &QAction::triggered, m_globals, &GlobalCommands::SendallValues1Click);
    connect(m.GSReset1, &QAction::triggered, m_globals, &GlobalCommands::GSReset1Click);
    connect(m.New1, &QAction::triggered, m_files, &FileCommands::New1Click);
    connect(m.Open1, &QAction::triggered, m_files, &FileCommands::Open1Click);
    connect(m.Save1, &QAction::triggered, m_files, &FileCommands::Save1Click);
    connect(m.SaveAs1, &QAction::triggered, m_files, &FileCommands::SaveAs1Click);
}

TForm1::~TForm1()
{
    // The panel's controls and sections reach the model and the output
    // through the context: take them down while both still exist.
    m_sections.clear();
    delete m_panel;
}

ConsoleContext TForm1::context()
{
    return ConsoleContext{m_model, *m_output, m_status, *this};
}

void TForm1::FormCreate()
{
    setEnabled(false);
    if (m_options.splash) {
        TLoadBox splash([this] { startupWork(); }, this);
        splash.exec();
    } else {
        startupWork();
    }
    FaderHintsInit();
    FaderHintsUpdate();
}

void TForm1::startupWork()
{
    // Look for the card's own output port; the highest matching index wins.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < MidiOutput1->DeviceCount(); ++i) {
        try {
            MidiOutput1->setDeviceID(i);
        } catch (const EmidioutputError&) {
            continue;
        }
        const QString name = MidiOutput1->ProductName();
        for (const char* card : CardPortNames)
            if (name == QLatin1String(card))
                SelectedMidiOutput = i;
    }
    QApplication::restoreOverrideCursor();

    ConsoleSettings::Values defaults;
    defaults.windowTop = frameGeometry().top();
    defaults.windowLeft = frameGeometry().left();
    defaults.selectedMidiOutput = SelectedMidiOutput;

    // No readable version (first run) or another release's: this release's
    // defaults are written once and nothing is read.
    if (!m_settings.readVersion(SettingsVersion))
        SettingsVersion = 0;
    if (SettingsVersion == ConsoleSettings::CurrentVersion) {
        const ConsoleSettings::Values v = m_settings.read(defaults);
        move(v.windowLeft, v.windowTop);
        m_initialDirectory = v.lastDir;
        LastDirectory = v.lastDir;
        if (v.stayOnTop)
            setStayOnTop(true);
        SelectedMidiInput = v.selectedMidiInput;
        SelectedMidiOutput = v.selectedMidiOutput;
    } else {
        m_settings.writeDefaults(defaults);
    }
    if (!m_settings.lastError().isEmpty())
        m_status.show(m_settings.lastError());

    ResetValuesToDefault(1);
    CloseDevs();

    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && needsResolutionWarning(screen->size()))
        warn(QStringLiteral("Resolution below 1024x768"),
             QStringLiteral("Your Resolution is below 1024x768. If you want to use Tarnovelle with "
                            "other Applications, you should change it."));

    selectOutput();
    OpenDevs();
    setEnabled(true);
}

void TForm1::selectOutput()
{
    try {
        MidiOutput1->setDeviceID(SelectedMidiOutput);
    } catch (const EmidioutputError& e) {
        useVirtualPort(QStringLiteral("MIDI output %1 is not available (%2)")
                           .arg(SelectedMidiOutput)
                           .arg(QString::fromUtf8(e.what())));
        return;
    }
    MidiOutText->setString_(MidiOutput1->ProductName());
    MidiOutText->setToolTip(MidiOutput1->ProductName());
}

void TForm1::useVirtualPort(const QString& why)
{
    try {
        MidiOutput1->CloseDevice();
        MidiOutput1->setDeviceID(MidiBackend::VirtualPort);
    } catch (const EmidioutputError&) {
    }
    MidiOutText->setString_(TMidiOutput::virtualPortName());
    MidiOutText->setToolTip(TMidiOutput::virtualPortName());
    m_status.show(why + QStringLiteral(": using ") + TMidiOutput::virtualPortName());
}

void TForm1::OpenDevs()
{
    // The input port joins here once MIDI input exists.
    if (MidiOutput1->OpenDevice())
        return;
    if (MidiOutput1->DeviceID() != MidiBackend::VirtualPort) {
        useVirtualPort(QStringLiteral("MIDI output %1 could not be opened").arg(MidiOutput1->ProductName()));
        if (MidiOutput1->OpenDevice())
            return;
    }
    MidiOutText->setString_(QStringLiteral("No output"));
    MidiOutText->setToolTip(QStringLiteral("No MIDI output could be opened"));
    m_status.show(QStringLiteral("No MIDI output could be opened: nothing will be sent"));
}

void TForm1::CloseDevs()
{
    try {
        MidiOutput1->CloseDevice();
    } catch (const EmidioutputError& e) {
        m_status.show(QString::fromUtf8(e.what()));
    }
}

bool TForm1::needsResolutionWarning(const QSize& screen)
{
    return screen.width() < 1024 && screen.height() < 768;
}

void TForm1::warn(const QString& caption, const QString& text)
{
    if (m_options.warn) {
        m_options.warn(caption, text);
        return;
    }
    QMessageBox::warning(nullptr, caption, text, QMessageBox::Ok);
}

void TForm1::ResetValuesToDefault(int selector)
{
    m_model.ResetValuesToDefault(selector);
    for (StripSection* s : m_sections)
        s->resetControls(selector);
}

void TForm1::UpdateControls(int selector)
{
    if (selector == 1) {
        for (int s : {2, 3, 4, 6, 7, 8})
            UpdateControls(s);
        return;
    }
    for (StripSection* s : m_sections)
        s->updateControls(selector);
}

void TForm1::FaderHintsInit()
{
    m_model.FaderHintsInit();
}

void TForm1::FaderHintsUpdate()
{
    m_faders->FaderHintsUpdate();
}

void TForm1::setStayOnTop(bool on)
{
    m_menu->StayonTop1->setChecked(on);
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
    if (m_closed)
        return;
    m_closed = true;
    if (m_options.fonts)
        m_options.fonts->unload();
    ConsoleSettings::Values v;
    v.windowTop = frameGeometry().top();
    v.windowLeft = frameGeometry().left();
    v.lastDir = LastDirectory;
    v.stayOnTop = m_menu->StayonTop1->isChecked();
    v.selectedMidiInput = SelectedMidiInput;
    v.selectedMidiOutput = SelectedMidiOutput;
    if (!m_settings.writeOnClose(v))
        qWarning("%s", qPrintable(m_settings.lastError()));
    CloseDevs();
}

MixerSetup TForm1::captureSetup() const
{
    MixerSetup setup;
    setup.Strips = m_model.Strips;
    setup.EffectSettings = m_model.EffectSettings;
    setup.ChannelLabels = m_model.ChannelLabels;
    for (int s = 0; s < StripCount; ++s) {
        const TQXSlider* f = m_faders->fader(s);
        setup.faderLimits[std::size_t(s)] = {f->MaximumValue(), f->MinimumValue()};
        setup.stripNames[std::size_t(s)] = m_names->name(s);
    }
    for (int k = 0; k < KnobCount; ++k) {
        const TXSpinSlider* knob = m_knobs->knob(k);
        setup.knobLimits[std::size_t(k)] = {knob->Min(), knob->Max()};
    }
    return setup;
}

void TForm1::applySetup(const MixerSetup& setup)
{
    m_model.Strips = setup.Strips;
    m_model.EffectSettings = setup.EffectSettings;
    m_model.ChannelLabels = setup.ChannelLabels;
    for (int s = 0; s < StripCount; ++s) {
        TQXSlider* f = m_faders->fader(s);
        const MixerSetup::FaderLimits& l = setup.faderLimits[std::size_t(s)];
        f->setMaximumValue(l.MaximumValue);
        f->setMinimumValue(l.MinimumValue);
        m_names->setName(s, setup.stripNames[std::size_t(s)]);
    }
    for (int k = 0; k < KnobCount; ++k) {
        TXSpinSlider* knob = m_knobs->knob(k);
        knob->setMin(setup.knobLimits[std::size_t(k)].Min);
        knob->setMax(setup.knobLimits[std::size_t(k)].Max);
    }
    FaderHintsUpdate();
}
