#pragma once

#include "FxSettingsArt.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>

class EffectSettingsAccess;
class TQXEdit;
class TXSpinSlider;
class UpDownControl;

// "General FX Settings": the card's reverb and chorus, two program selectors
// and eight knobs, a view of the mixer's effect table. A control moved by
// hand sets its byte, which the keeper of the table sends to the card; a
// table changed elsewhere (a mixer file opened) is shown and nothing is sent.
// Modeless and one at a time: the window keeps one and shows it again;
// opening it sends every stored value, closing only hides it.
class TFXSettingsBox : public QDialog
{
    Q_OBJECT
public:
    explicit TFXSettingsBox(EffectSettingsAccess& settings, QWidget* parent = nullptr);
    ~TFXSettingsBox() override;

    // The menu command. While the dialog is shown it is only brought to the
    // front; otherwise it shows the stored values, sends them all
    // (UpdateAll) and appears.
    void showSettings();
    bool EffectsDialogOpen() const { return m_effectsDialogOpen; }

    // Shows every stored value and has them all sent: each knob's, then all
    // ten parameters in the reverb-then-chorus order.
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
    // Puts every control and label where the table says, sending nothing;
    // only what differs is touched.
    void showStoredValues();

    EffectSettingsAccess& m_settings;
    bool m_effectsDialogOpen = false;
    bool m_placed = false;
    std::array<QWidget*, FxSettingsArt::SlotCount> m_controls{};
    std::array<TQXEdit*, FxSettingsArt::SlotCount> m_displays{};
    QImage m_picture;
};
