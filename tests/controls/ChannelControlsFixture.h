#pragma once

#include "ConsoleFixture.h"

#include <QPoint>

#include <initializer_list>
#include <vector>

class KnobSection;
class PanMuteSoloSection;

// A started console with nothing sent yet, and the user's gestures on the
// channel controls as synthesized pointer events on the real widgets.
class ChannelControlsFixture : public ConsoleFixture
{
protected:
    void SetUp() override;

    KnobSection& knobs();
    PanMuteSoloSection& channels();

    // A pixel (in knob coordinates, possibly outside the knob) whose
    // direction from the centre reads `value` on a knob ranging min..max.
    static QPoint knobPointFor(int value, int min = 0, int max = 126);
    // Press and release on knob k at the point that reads `value`.
    void turnKnob(int k, int value);
    void pressKnob(int k, const QPoint& at);
    void releaseKnob(int k, const QPoint& at);
    void dragKnob(int k, const QPoint& to);

    void clickMute(int strip);
    void clickSolo(int strip);
    // Drags strip s's pan thumb by `pixels` (5 values a pixel on a pan).
    void dragPan(int strip, int pixels);

    // Mute and solo buttons as the user sees them, strip 0 first.
    std::vector<bool> muteButtons();
    std::vector<bool> soloButtons();
    std::vector<bool> mutedStrips();
};

// Control change on a strip's channel, as bytes.
inline Bytes cc(int channel, int controller, int value)
{
    return Bytes{static_cast<unsigned char>(0xB0 + channel), static_cast<unsigned char>(controller),
                 static_cast<unsigned char>(value)};
}

// One flag per strip: the listed strips `on`, every other one the opposite.
inline std::vector<bool> only(std::initializer_list<int> strips, bool on = true)
{
    std::vector<bool> out(StripCount, !on);
    for (int s : strips)
        out[std::size_t(s)] = on;
    return out;
}
