#pragma once

#include "FxSettingsArt.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>

class CardDriverHost;
class EffectSettingsAccess;
class TQXEdit;
class TXSpinSlider;
class UpDownControl;

// "General FX Settings": the card's reverb and chorus, two program selectors
// and eight knobs over the mixer's effect table. Every change goes straight
// to the card's driver, one parameter per exchange. Modeless and one at a
// time: the window keeps one and shows it again; opening it sends every
// stored value, closing only hides it.
class TFXSettingsBox : public QDialog
{
    Q_OBJECT
public:
    TFXSettingsBox(CardDriverHost& card, EffectSettingsAccess& settings, QWidget* parent = nullptr);
    ~TFXSettingsBox() override;

    // The menu command. While the dialog is shown it is only brought to the
    // front; otherwise it shows the stored values, sends them all
    // (UpdateAll) and appears.
    void showSettings();
    bool EffectsDialogOpen() const { return m_effectsDialogOpen; }

    // One parameter (30..39) to the card: open the driver, send, close.
    void SetValue(std::uint32_t parameter, std::uint32_t value);
    // Shows every stored value and sends them: each knob's as its position
    // is set, then all ten parameters in the reverb-then-chorus order.
    void UpdateAll();

    UpDownControl* UpDown1;
    TXSpinSlider* XSpinSlider2;
    TXSpinSlider* XSpinSlider3;
    TXSpinSlider* XSpinSlider4;
    UpDownControl* UpDown2;
    TXSpinSlider* XSpinSlider6;
    TXSpinSlider* XSpinSlider7;
    TXSpinSlider* XSpinSlider10;
    TXSpinSlider* XSpinSlider9;
    TXSpinSlider* XSpinSlider8;

    TQXEdit* RevProgram;
    TQXEdit* RevTime;
    TQXEdit* RevFeedback;
    TQXEdit* RevLevel;
    TQXEdit* ChorProgram;
    TQXEdit* ChorDly;
    TQXEdit* ChorFeedback;
    TQXEdit* ChorLevel;
    TQXEdit* ChorRate;
    TQXEdit* ChorDepth;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry;
    static const Entry Entries[FxSettingsArt::SlotCount];

    // The shared handlers; `index` is the control's place in the table.
    void KnobPosChange(int index, TXSpinSlider* sender);
    void ProgramClick(int index, UpDownControl* sender);
    void FormClose();

    // The stored byte of an entry, within the range the card takes.
    std::uint8_t stored(const Entry& entry) const;
    void showProgram(int index, int program);

    CardDriverHost& m_card;
    EffectSettingsAccess& m_settings;
    bool m_effectsDialogOpen = false;
    bool m_placed = false;
    std::array<QWidget*, FxSettingsArt::SlotCount> m_controls{};
    std::array<TQXEdit*, FxSettingsArt::SlotCount> m_displays{};
    QImage m_picture;
};
