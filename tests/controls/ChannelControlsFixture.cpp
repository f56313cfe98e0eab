/*
 * Implements ChannelControlsFixture. SetUp starts the console and clears what it has sent, and the
 * gesture helpers send QTest mouse events to the real knob, mute, solo and pan widgets.
 * knobPointFor searches for a pointer position whose direction reads the wanted knob value, and
 * turnKnob presses and releases at that position.
 */
#include "ChannelControlsFixture.h"

#include "KnobGeometry.h"
#include "KnobSection.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"
#include "TXSpinSlider.h"

#include <QTest>

#include <cmath>
#include <numbers>

void ChannelControlsFixture::SetUp()
{
    ConsoleFixture::SetUp();
    start();
    clearSent();
}

KnobSection& ChannelControlsFixture::knobs()
{
    return *m_form->knobs();
}

PanMuteSoloSection& ChannelControlsFixture::channels()
{
    return *m_form->channels();
}

QPoint ChannelControlsFixture::knobPointFor(int value, int min, int max)
{
    // Walk round a wide circle so that every value has a pixel of its own.
    const KnobGeometry geometry(TXSpinSlider::DefaultSide, TXSpinSlider::DefaultSide);
    const int c = TXSpinSlider::DefaultSide / 2;
    // The search walks 3600 steps of 0.1 degree at radius 200 and returns the first point that
    // reads the value. For example, step 900 is 90 degrees, the point (c, c - 200) straight above
    // the centre.
    for (int step = 0; step < 3600; ++step) {
        const double a = step * 0.1 * std::numbers::pi / 180.0;
        // y is subtracted because screen y grows downward.
        const QPoint p(c + int(std::lround(200 * std::cos(a))), c - int(std::lround(200 * std::sin(a))));
        const auto reading = geometry.fromPointer(p.x(), p.y());
        if (reading && KnobGeometry::valueAt(reading->angle, min, max) == value)
            return p;
    }
    ADD_FAILURE() << "no pointer direction reads " << value;
    // The fallback point is only returned after the failure has been recorded.
    return QPoint(c, 0);
}

void ChannelControlsFixture::pressKnob(int k, const QPoint& at)
{
    QTest::mousePress(knobs().knob(k), Qt::LeftButton, {}, at);
}

void ChannelControlsFixture::releaseKnob(int k, const QPoint& at)
{
    QTest::mouseRelease(knobs().knob(k), Qt::LeftButton, {}, at);
}

void ChannelControlsFixture::dragKnob(int k, const QPoint& to)
{
    QTest::mouseMove(knobs().knob(k), to);
}

void ChannelControlsFixture::turnKnob(int k, int value)
{
    const TXSpinSlider* knob = knobs().knob(k);
    const QPoint at = knobPointFor(value, knob->Min(), knob->Max());
    pressKnob(k, at);
    releaseKnob(k, at);
}

void ChannelControlsFixture::clickMute(int strip)
{
    QTest::mouseClick(channels().muteButton(strip), Qt::LeftButton);
}

void ChannelControlsFixture::clickSolo(int strip)
{
    QTest::mouseClick(channels().soloButton(strip), Qt::LeftButton);
}

void ChannelControlsFixture::dragPan(int strip, int pixels)
{
    TRangeSlider* pan = channels().pan(strip);
    // The press lands on the centre of the minimum thumb, which is what the drag check needs in
    // order to grab it.
    const QPoint grip = pan->minThumbRect().center();
    QTest::mousePress(pan, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(pan->isDragging()) << "pan " << strip << " not grabbed";
    QTest::mouseMove(pan, grip + QPoint(pixels, 0));
    QTest::mouseRelease(pan, Qt::LeftButton, {}, grip + QPoint(pixels, 0));
}

std::vector<bool> ChannelControlsFixture::muteButtons()
{
    std::vector<bool> out;
    for (int s = 0; s < StripCount; ++s)
        out.push_back(channels().muteButton(s)->Checked());
    return out;
}

std::vector<bool> ChannelControlsFixture::soloButtons()
{
    std::vector<bool> out;
    for (int s = 0; s < StripCount; ++s)
        out.push_back(channels().soloButton(s)->Checked());
    return out;
}

std::vector<bool> ChannelControlsFixture::mutedStrips()
{
    std::vector<bool> out;
    for (int s = 0; s < StripCount; ++s)
        out.push_back(strip(s).Muted != 0);
    return out;
}
