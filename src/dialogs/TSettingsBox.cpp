/*
 * A settings dialog with a Midi page (input and output port lists, and controller port lists added
 * later by setControllerPorts) and a General page (oscillators, effects driver, file-type
 * registration). It keeps a copy of the current Choices. chosen() returns that copy unchanged
 * unless the dialog was accepted, and otherwise overlays what the widgets show. Registration goes
 * through the Registrar callback, whose empty result means success. The dialog opens on the
 * General page with focus on the tabs, centred on the console's screen.
 */
#include "TSettingsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// The port lists are kept so that chosen() can turn a selected index back into a port name.
TSettingsBox::TSettingsBox(const QStringList& inputs, const QStringList& outputs,
                           const Choices& current, Registrar registrar, QWidget* parent)
    : QDialog(parent), m_inputs(inputs), m_outputs(outputs), m_current(current),
      m_registrar(std::move(registrar))
{
    setObjectName(QStringLiteral("SettingsBox"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // A fixed size; only setControllerPorts may make it taller.
    setFixedSize(ClientWidth, ClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Settings pages"));
    buildMidiPage();
    buildGeneralPage();
    // The dialog opens on the General page even though Midi is the first tab.
    PageControl1->setCurrentWidget(TabSheet2);

    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAccessibleName(QStringLiteral("OK"));
    // Return presses OK, unless a button that is an autodefault has focus.
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("Cancel"));
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
}

void TSettingsBox::buildMidiPage()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Midi"));

    GroupBox1 = new QGroupBox(QStringLiteral("Midi Settings"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    Label1 = new QLabel(QStringLiteral("Midi Input"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbInput = new QComboBox(GroupBox1);
    cmbInput->setObjectName(QStringLiteral("cmbInput"));
    cmbInput->setAccessibleName(QStringLiteral("MIDI input port"));
    cmbInput->setToolTip(QStringLiteral("What arrives here goes on to the output, and the strips follow it"));
    Label1->setBuddy(cmbInput);
    // The input list is filled from the remembered index; the remembered name is only used for the
    // placeholder when that index is no longer listed.
    fillPorts(cmbInput, m_inputs, m_current.SelectedMidiInput, m_current.selectedMidiInputName);

    Label2 = new QLabel(QStringLiteral("Midi Output"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmbOutput = new QComboBox(GroupBox1);
    cmbOutput->setObjectName(QStringLiteral("cmbOutput"));
    cmbOutput->setAccessibleName(QStringLiteral("MIDI output port"));
    Label2->setBuddy(cmbOutput);
    fillPorts(cmbOutput, m_outputs, m_current.SelectedMidiOutput,
              m_current.selectedMidiOutputName);

    // setControllerPorts later adds rows to this form by casting GroupBox1's layout, so it must
    // stay a QFormLayout.
    auto* form = new QFormLayout(GroupBox1);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(Label1, cmbInput);
    form->addRow(Label2, cmbOutput);

    auto* page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(GroupBox1);
    page->addStretch();
}

// Only the first call builds the lists; later calls return at once, and the remembered names come
// from m_current as given to the constructor.
void TSettingsBox::setControllerPorts(const QStringList& inputs, const QStringList& outputs)
{
    if (cmbControllerInput)
        return;
    auto makeList = [this](const QString& caption, const QString& objectName,
                           const QString& spoken, const QStringList& ports,
                           const QString& current, QLabel*& label, QComboBox*& list) {
        label = new QLabel(caption, GroupBox1);
        list = new QComboBox(GroupBox1);
        list->setObjectName(objectName);
        list->setAccessibleName(spoken);
        label->setBuddy(list);
        // "None" carries empty data, so choosing it makes chosen() store an empty port name.
        list->addItem(QStringLiteral("None"), QString());
        for (const QString& port : ports)
            list->addItem(port, port);
        // A remembered port that is no longer present is still listed by name, so it stays
        // selected; for example, ports A and B with current C give None, A, B, C, with C current.
        if (!current.isEmpty() && !ports.contains(current))
            list->addItem(current, current);
        // A name that is not found falls back to index 0, which is "None".
        list->setCurrentIndex(std::max(0, list->findData(current)));
        static_cast<QFormLayout*>(GroupBox1->layout())->addRow(label, list);
    };
    makeList(QStringLiteral("Controller input"), QStringLiteral("cmbControllerInput"),
             QStringLiteral("Controller input port"), inputs, m_current.controllerInputName,
             lblControllerInput, cmbControllerInput);
    makeList(QStringLiteral("Controller feedback"), QStringLiteral("cmbControllerFeedback"),
             QStringLiteral("Controller feedback port"), outputs, m_current.controllerFeedbackName,
             lblControllerFeedback, cmbControllerFeedback);
    // Two more rows: the box grows by what they take, never narrower.
    layout()->activate();
    setFixedSize(ClientWidth, std::max(ClientHeight, layout()->minimumSize().height()));
}

void TSettingsBox::buildGeneralPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("General"));

    GroupBox2 = new QGroupBox(QStringLiteral("Settings"), TabSheet2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));

    CheckBox2 = new QCheckBox(QStringLiteral("Enable easy drag mode"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setAccessibleName(QStringLiteral("Enable easy drag mode"));
    CheckBox2->setAccessibleDescription(QStringLiteral("Not available"));
    // Disabled and labelled as not available, so it is never changed.
    CheckBox2->setEnabled(false);

    chkOscillators = new QCheckBox(QStringLiteral("Enable oscillators"), GroupBox2);
    chkOscillators->setObjectName(QStringLiteral("chkOscillators"));
    chkOscillators->setAccessibleName(QStringLiteral("Enable oscillators"));
    chkOscillators->setAccessibleDescription(QStringLiteral("Takes effect at the next start"));
    chkOscillators->setToolTip(QStringLiteral("Takes effect at the next start"));
    chkOscillators->setChecked(m_current.enableOscillators);

    lblCardDriver = new QLabel(QStringLiteral("Effects:"), GroupBox2);
    lblCardDriver->setObjectName(QStringLiteral("lblCardDriver"));
    cmbCardDriver = new QComboBox(GroupBox2);
    cmbCardDriver->setObjectName(QStringLiteral("cmbCardDriver"));
    cmbCardDriver->setAccessibleName(QStringLiteral("Effects driver"));
    cmbCardDriver->setToolTip(
        QStringLiteral("Where reverb and chorus settings are sent (the built-in synth takes them "
                       "itself); takes effect when the dialog closes with OK"));
    // Items carry the driver key as data; chosen() stores that key, not the shown text.
    cmbCardDriver->addItem(QStringLiteral("GS synth on MIDI output"),
                           QString::fromLatin1(CardDriverGs));
    cmbCardDriver->addItem(QStringLiteral("None"), QString::fromLatin1(CardDriverNone));
    const int driver = cmbCardDriver->findData(m_current.cardDriver);
    // An unknown stored driver falls back to the first item, the GS synth.
    cmbCardDriver->setCurrentIndex(driver < 0 ? 0 : driver);
    lblCardDriver->setBuddy(cmbCardDriver);

    Label3 = new QLabel(QStringLiteral("Filetype:"), GroupBox2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button3 = new QPushButton(QStringLiteral("Register"), GroupBox2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAccessibleName(QStringLiteral("Register the mixer file type"));
    // Not autodefault, so Return reaches OK instead of registering when a button has focus.
    Button3->setAutoDefault(false);
    Button4 = new QPushButton(QStringLiteral("Unregister"), GroupBox2);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAccessibleName(QStringLiteral("Unregister the mixer file type"));
    Button4->setAutoDefault(false);
    Label4 = new QLabel(GroupBox2);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAccessibleName(QStringLiteral("Registration result"));
    connect(Button3, &QPushButton::clicked, this, &TSettingsBox::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TSettingsBox::Button4Click);

    auto* grid = new QGridLayout(GroupBox2);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(CheckBox2, 0, 0, 1, 4);
    grid->addWidget(chkOscillators, 1, 0, 1, 4);
    grid->addWidget(lblCardDriver, 2, 0);
    grid->addWidget(cmbCardDriver, 2, 1, 1, 3);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Button3, 3, 1);
    grid->addWidget(Button4, 3, 2);
    grid->addWidget(Label4, 3, 3);
    // Only the result column stretches, so the label gets the spare width and the buttons keep
    // their size.
    grid->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(GroupBox2);
    page->addStretch();
}

// Items are added in port order, so an item's index is the port's index, which portName depends
// on.
void TSettingsBox::fillPorts(QComboBox* list, const QStringList& ports, int selected,
                             const QString& remembered)
{
    // Long port names are elided in the list's width, never widen it past
    // its label.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list stays at least 12 characters wide however short its port names are.
    list->setMinimumContentsLength(12);
    list->addItems(ports);
    const bool listed = selected >= 0 && selected < ports.size();
    // An index outside the list leaves nothing selected, and the placeholder then explains why.
    list->setCurrentIndex(listed ? selected : -1);
    // Nothing selected: say why, so an unplugged port is not a blank.
    if (ports.isEmpty())
        list->setPlaceholderText(QStringLiteral("No ports"));
    else if (!remembered.isEmpty()) {
        // The list widens to its placeholder: cut it to about twenty
        // characters, which fit beside the label, and keep the whole text
        // for screen readers.
        const QString text = QStringLiteral("Not available: ") + remembered;
        // The cut is measured in average character widths, so it follows the font.
        const int room = list->fontMetrics().averageCharWidth() * 20;
        list->setPlaceholderText(list->fontMetrics().elidedText(text, Qt::ElideRight, room));
        list->setAccessibleDescription(text);
    }
}

// chosen() skips a disabled input list, so the stored input is kept however the list shows.
void TSettingsBox::disableInput(const QString& why)
{
    cmbInput->setEnabled(false);
    cmbInput->setToolTip(why);
    cmbInput->setAccessibleDescription(why);
}

// Returns the name at the index, or the fallback when the index is outside the list.
QString TSettingsBox::portName(const QStringList& ports, int index, const QString& fallback)
{
    return index >= 0 && index < ports.size() ? ports.at(index) : fallback;
}

// Any result other than Accepted (Cancel, Escape, close) returns the choices the dialog was given.
TSettingsBox::Choices TSettingsBox::chosen() const
{
    if (QDialog::result() != QDialog::Accepted)
        return m_current;
    Choices c = m_current;
    // A list with nothing selected (its port is gone) keeps the remembered one.
    if (cmbInput->isEnabled() && cmbInput->currentIndex() >= 0) {
        c.SelectedMidiInput = cmbInput->currentIndex();
        c.selectedMidiInputName = portName(m_inputs, c.SelectedMidiInput, c.selectedMidiInputName);
    }
    if (cmbOutput->currentIndex() >= 0) {
        c.SelectedMidiOutput = cmbOutput->currentIndex();
        c.selectedMidiOutputName =
            portName(m_outputs, c.SelectedMidiOutput, c.selectedMidiOutputName);
    }
    // The controller lists exist only after setControllerPorts, which always creates both
    // together.
    if (cmbControllerInput) {
        c.controllerInputName = cmbControllerInput->currentData().toString();
        c.controllerFeedbackName = cmbControllerFeedback->currentData().toString();
    }
    c.enableOscillators = chkOscillators->isChecked();
    c.cardDriver = cmbCardDriver->currentData().toString();
    return c;
}

// Without a registrar, "Not available" is passed as the error, so the label reads failed and a
// message box appears.
void TSettingsBox::Button3Click()
{
    showRegistration(m_registrar ? m_registrar(true) : QStringLiteral("Not available"),
                     QStringLiteral("done"));
}

void TSettingsBox::Button4Click()
{
    showRegistration(m_registrar ? m_registrar(false) : QStringLiteral("Not available"),
                     QStringLiteral("deleted."));
}

// An empty error means success and clears any earlier failure tooltip.
void TSettingsBox::showRegistration(const QString& error, const QString& doneText)
{
    if (error.isEmpty()) {
        Label4->setText(doneText);
        Label4->setToolTip(QString());
        return;
    }
    // The label is too small for a path; it says that the step failed and the
    // message box says what failed.
    Label4->setText(QStringLiteral("failed"));
    Label4->setToolTip(error);
    // open() shows the box window-modal without blocking, and WA_DeleteOnClose frees it once it is
    // dismissed.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Settings"), error,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RegistrationError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TSettingsBox::showEvent(QShowEvent* event)
{
    // The base handler runs first so the frame geometry is settled before it is used for
    // placement.
    QDialog::showEvent(event);
    // The keyboard starts on the page tabs: arrows choose the page, Tab
    // walks into it, Return is OK.
    if (!event->spontaneous())
        PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
    // Centred on the screen the console is on.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // It is re-centred on every show, including spontaneous ones, so a moved dialog returns to the
    // centre next time.
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
