#pragma once

#include "OscSettings.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QLabel;
class QSlider;
class QSpinBox;

// "Oscillator Settings" of one strip: the interval on a track bar (0..500
// ticks) and the controller, minimum and maximum in spin edits. The interval
// applies as the bar moves, a spin edit's value when the field is left, and
// all four as shown when the box closes; each time the strip's four values
// as they then stand go to `apply`. Closed with its close box only.
class TOscBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 405;
    static constexpr int ClientHeight = 89;

    TOscBox(QWidget* owner, int strip, const OscSettings& settings,
            std::function<void(const OscSettings&)> apply);
    ~TOscBox() override;

    // Where the box opens for a strip: below its oscillator button, measured
    // from the main window's frame.
    static constexpr QPoint position(QPoint windowOrigin, int strip)
    {
        return {windowOrigin.x() + OscBtn0Left + 40 * strip, windowOrigin.y() + OscBtn0Top + 50};
    }

    // The four values as the box shows them.
    OscSettings shown() const;

    QLabel* Label1;
    QLabel* Label2;
    QSlider* TrackBar1;
    QLabel* Label3;
    QSpinBox* SpinEdit1;
    QLabel* Label4;
    QSpinBox* SpinEdit2;
    QLabel* Label5;
    QSpinBox* SpinEdit3;

    void done(int result) override;

private:
    static constexpr int OscBtn0Left = 15;
    static constexpr int OscBtn0Top = 42;

    void TrackBar1Change(int position);
    void SpinEdit1Exit();
    void SpinEdit2Exit();
    void SpinEdit3Exit();
    void FormClose();
    void apply();

    std::function<void(const OscSettings&)> m_apply;
    // What the strip holds now: the opening values plus every edit applied.
    OscSettings m_applied;
};
