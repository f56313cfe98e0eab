/*
 * Builds the reverb and chorus dialog from the Entries table: each entry gets one display and one
 * control, an up-down selector when its parameter is a program and a knob otherwise, each placed
 * at the geometry of its art slot. A control moved by hand reaches KnobPosChange or ProgramClick,
 * which write its byte into m_settings at the entry's row and column. showStoredValues reads those
 * same cells back with each control's signals blocked, so showing values never writes or sends
 * anything. showSettings shows the stored values and has them all sent through UpdateAll, and the
 * effectsChanged signal refreshes the view whenever the table changes elsewhere.
 */
#include "TFXSettingsBox.h"

#include "ArtCanvas.h"
#include "EffectParameter.h"
#include "EffectProgramNames.h"
#include "EffectSettingsAccess.h"
#include "KnobArt.h"
#include "SkinPicture.h"
#include "TQXEdit.h"
#include "TXSpinSlider.h"
#include "UpDownControl.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

using Slot = FxSettingsArt::Slot;

// One control: where it sits, what it edits and sends, what it is called.
struct TFXSettingsBox::Entry
{
    // Chooses the art geometry for the display and the control (displayRect, controlRect).
    Slot slot;
    // Decides whether the control is an up-down or a knob, and gives the upper bound that stored()
    // clamps to.
    std::uint32_t parameter;
    // Row and column of the cell in the settings table that this control reads and writes.
    int row;
    int column;
    const char* controlName;
    // Object name for the display; the accessible name comes from spokenName with " name" or "
    // value" appended.
    const char* displayName;
    const char* spokenName;
};

// In the order the dialog sets the controls and sends the parameters.
const TFXSettingsBox::Entry TFXSettingsBox::Entries[FxSettingsArt::SlotCount] = {
    {Slot::ReverbProgram, EffectParameter::ReverbProgram, 0, 1, "UpDown1", "RevProgram",
     "Reverb program"},
    {Slot::ReverbTime, EffectParameter::ReverbTime, 0, 2, "XSpinSlider2", "RevTime", "Reverb time"},
    {Slot::ReverbFeedback, EffectParameter::ReverbFeedback, 0, 3, "XSpinSlider3", "RevFeedback",
     "Reverb feedback"},
    {Slot::ReverbLevel, EffectParameter::ReverbLevel, 0, 0, "XSpinSlider4", "RevLevel",
     "Reverb level"},
    {Slot::ChorusProgram, EffectParameter::ChorusProgram, 1, 1, "UpDown2", "ChorProgram",
     "Chorus program"},
    {Slot::ChorusDelay, EffectParameter::ChorusDelay, 1, 2, "XSpinSlider6", "ChorDly",
     "Chorus delay"},
    {Slot::ChorusFeedback, EffectParameter::ChorusFeedback, 1, 3, "XSpinSlider7", "ChorFeedback",
     "Chorus feedback"},
    {Slot::ChorusLevel, EffectParameter::ChorusLevel, 1, 0, "XSpinSlider10", "ChorLevel",
     "Chorus level"},
    {Slot::ChorusRate, EffectParameter::ChorusRate, 1, 4, "XSpinSlider9", "ChorRate",
     "Chorus rate"},
    {Slot::ChorusDepth, EffectParameter::ChorusDepth, 1, 5, "XSpinSlider8", "ChorDepth",
     "Chorus depth"},
};

// The window flags keep only a title bar, a system menu and a close button, and keep the dialog
// above other windows.
TFXSettingsBox::TFXSettingsBox(EffectSettingsAccess& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("FXSettingsBox"));
    setWindowTitle(QStringLiteral("General FX Settings"));
    // Modeless, so the mixer stays usable while the knobs are moved.
    setModal(false);
    // The size is fixed to the painted art, because every control is placed by absolute geometry.
    setFixedSize(FxSettingsArt::Size);
    // The black fill is what shows before paintEvent draws the art over it.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    // One face picture, built at the current pixel ratio, is shared by every knob.
    const SkinPicture face(&KnobArt::face, devicePixelRatioF());
    for (int i = 0; i < FxSettingsArt::SlotCount; ++i) {
        const Entry& e = Entries[i];
        const bool program = EffectParameter::isProgram(e.parameter);
        const QString spoken = QString::fromLatin1(e.spokenName);

        // Program entries get a text display for the program name; the others get a numeric one.
        auto* display = new TQXEdit(this, program ? TQXEdit::Face::Text : TQXEdit::Face::Numeric);
        display->setObjectName(QString::fromLatin1(e.displayName));
        display->setAccessibleName(spoken +
                                   (program ? QStringLiteral(" name") : QStringLiteral(" value")));
        display->setGeometry(FxSettingsArt::displayRect(e.slot));
        // Placeholder text until showStoredValues puts the real value in.
        display->setString_(program ? QStringLiteral("-") : QStringLiteral("0"));
        // Index i is the same in m_displays, m_controls and Entries; every handler and
        // showStoredValues relies on that.
        m_displays[std::size_t(i)] = display;

        QWidget* control = nullptr;
        if (program) {
            auto* upDown = new UpDownControl(this);
            upDown->setRange(0, int(EffectParameter::ProgramMax));
            // The lambda captures the table index, so one handler serves both selectors.
            connect(upDown, &UpDownControl::OnClick, this,
                    [this, i](UpDownControl* sender) { ProgramClick(i, sender); });
            control = upDown;
        } else {
            auto* knob = new TXSpinSlider(this);
            knob->setMin(0);
            // The knob's range tops out at ValueMax, the same bound KnobPosChange clamps to.
            knob->setMax(quint8(EffectParameter::ValueMax));
            knob->setPicture(face.image());
            knob->setPic2Source(face);
            connect(knob, &TXSpinSlider::OnPosChange, this,
                    [this, i](TXSpinSlider* sender) { KnobPosChange(i, sender); });
            control = knob;
        }
        control->setObjectName(QString::fromLatin1(e.controlName));
        control->setAccessibleName(spoken);
        control->setGeometry(FxSettingsArt::controlRect(e.slot));
        m_controls[std::size_t(i)] = control;
    }

    // These casts assume the widget kind the loop built at each index: indices 0 and 4 must be
    // up-down controls and the rest knobs, so reordering Entries means changing these lines too.
    const auto upDown = [this](int i) { return static_cast<UpDownControl*>(m_controls[i]); };
    const auto knob = [this](int i) { return static_cast<TXSpinSlider*>(m_controls[i]); };
    UpDown1 = upDown(0);
    XSpinSlider2 = knob(1);
    XSpinSlider3 = knob(2);
    XSpinSlider4 = knob(3);
    UpDown2 = upDown(4);
    XSpinSlider6 = knob(5);
    XSpinSlider7 = knob(6);
    XSpinSlider10 = knob(7);
    XSpinSlider9 = knob(8);
    XSpinSlider8 = knob(9);
    RevProgram = m_displays[0];
    RevTime = m_displays[1];
    RevFeedback = m_displays[2];
    RevLevel = m_displays[3];
    ChorProgram = m_displays[4];
    ChorDly = m_displays[5];
    ChorFeedback = m_displays[6];
    ChorLevel = m_displays[7];
    ChorRate = m_displays[8];
    ChorDepth = m_displays[9];

    // A table changed elsewhere is only shown here; since showStoredValues blocks signals, nothing
    // is written back.
    connect(&m_settings, &EffectSettingsAccess::effectsChanged, this, &TFXSettingsBox::showStoredValues);
}

TFXSettingsBox::~TFXSettingsBox() = default;

// Clamps the stored byte to the parameter's maximum without writing it back; for example, with a
// maximum of 127 a stored 200 shows as 127.
std::uint8_t TFXSettingsBox::stored(const Entry& entry) const
{
    const std::uint8_t value = m_settings.effectSetting(entry.row, entry.column);
    return std::uint8_t(std::min<std::uint32_t>(value, EffectParameter::maximum(entry.parameter)));
}

// Nothing is sent when the dialog is already open; it is only brought to the front.
void TFXSettingsBox::showSettings()
{
    if (m_effectsDialogOpen) {
        raise();
        activateWindow();
        return;
    }
    // Values are shown and sent before the window appears, so the first frame is already correct.
    UpdateAll();
    if (!m_placed) {
        // Centred on the screen the first time; after that where the user
        // left it.
        if (const QScreen* s = parentWidget() ? parentWidget()->screen() : screen()) {
            // The centring uses the client size, not the frame, and the screen of the parent
            // window if there is one.
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
        m_placed = true;
    }
    show();
    activateWindow();
    // Set after show; only FormClose clears it, so the next showSettings sends every value again.
    m_effectsDialogOpen = true;
}

// The view is refreshed before sending, so both come from the same stored table.
void TFXSettingsBox::UpdateAll()
{
    showStoredValues();
    m_settings.sendEffectSettings();
}

void TFXSettingsBox::showStoredValues()
{
    for (int i = 0; i < FxSettingsArt::SlotCount; ++i) {
        const Entry& e = Entries[i];
        const std::uint8_t value = stored(e);
        QWidget* control = m_controls[std::size_t(i)];
        // Shown, not turned: the controls report nothing.
        const QSignalBlocker quiet(control);
        if (EffectParameter::isProgram(e.parameter)) {
            showProgram(i, value);
            auto* upDown = static_cast<UpDownControl*>(control);
            // Positions are set only when they differ, which avoids needless repaints.
            if (upDown->Position() != value)
                upDown->setPosition(value);
        } else {
            // Knob displays show the clamped stored byte as a decimal number.
            m_displays[std::size_t(i)]->setString_(QString::number(value));
            auto* knob = static_cast<TXSpinSlider*>(control);
            if (knob->Position() != value)
                knob->setPosition(value);
        }
    }
}

// The position is clamped to ValueMax before being stored, so a byte outside the card's range is
// never written.
void TFXSettingsBox::KnobPosChange(int i, TXSpinSlider* sender)
{
    const Entry& e = Entries[i];
    const auto value =
        std::uint8_t(std::min<std::uint32_t>(sender->Position(), EffectParameter::ValueMax));
    m_settings.setEffectSetting(e.row, e.column, value);
}

// A position outside 0 to ProgramMax is ignored and nothing is written.
void TFXSettingsBox::ProgramClick(int i, UpDownControl* sender)
{
    const Entry& e = Entries[i];
    const int program = sender->Position();
    if (program < 0 || program > int(EffectParameter::ProgramMax))
        return;
    m_settings.setEffectSetting(e.row, e.column, std::uint8_t(program));
}

// Takes the reverb names only for ReverbProgram and the chorus names for every other entry; an
// empty name leaves the display and the description as they were.
void TFXSettingsBox::showProgram(int index, int program)
{
    const QString name = Entries[index].parameter == EffectParameter::ReverbProgram
                             ? EffectProgramNames::reverb(program)
                             : EffectProgramNames::chorus(program);
    if (name.isEmpty())
        return;
    m_displays[std::size_t(index)]->setString_(name);
    // The name also becomes the control's accessible description, so a screen reader gets the
    // program and not just a number.
    m_controls[std::size_t(index)]->setAccessibleDescription(name);
}

// Clearing the flag makes the next showSettings a full show and send instead of just raising the
// window.
void TFXSettingsBox::FormClose()
{
    m_effectsDialogOpen = false;
}

void TFXSettingsBox::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept(); // hidden, kept for the next opening
}

// By default, reject would hide the dialog without a closeEvent, leaving m_effectsDialogOpen set;
// going through close() keeps the flag correct.
void TFXSettingsBox::reject()
{
    // Escape closes as the close button does.
    close();
}

void TFXSettingsBox::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The art is rebuilt only on first paint or when the device pixel ratio changes, for example
    // after a move to another screen.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
        m_picture = artCanvas(FxSettingsArt::Size, ratio);
        QPainter art(&m_picture);
        FxSettingsArt::paint(art);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_picture);
}
