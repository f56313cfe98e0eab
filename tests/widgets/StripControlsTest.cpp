/*
 * Exercises the factory that builds the strip's knob, pan slider and mute, solo and oscillator
 * keys. It also covers the generated artwork and the SkinPicture wrapper that re-renders pictures
 * for a device pixel ratio. The factory tests check object and accessible names, sizes, starting
 * values and a real drag on the pan. The art tests measure images by alpha-weighted luma, hue and
 * alpha rather than by exact pixels. The SkinPicture test counts how often its render callback
 * runs.
 */
#include "ButtonArt.h"
#include "KnobArt.h"
#include "PanArt.h"
#include "SkinPicture.h"
#include "StripControlFactory.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"
#include "TXSpinSlider.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Averages Rec. 709 luma over every pixel, scaled by alpha, so see-through pixels count as dark.
double meanLuma(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += (0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue()) * c.alphaF();
        }
    return sum / (image.width() * image.height());
}

// Cuts one cell out of a strip of equal cells laid side by side. The width is integer-divided, so
// leftover columns at the right belong to no cell.
QImage cellOf(const QImage& strip, int cells, int index)
{
    const int w = strip.width() / cells;
    return strip.copy(index * w, 0, w, strip.height());
}
} // namespace

TEST(StripControlFactory, KnobIsReadyAtTheMinimumStop)
{
    QWidget panel;
    TXSpinSlider* knob = StripControlFactory::createKnob(36, &panel);
    EXPECT_EQ(knob->parent(), &panel);
    // The object name keeps the index as given, while the accessible name counts from one: 36
    // becomes Knob 37.
    EXPECT_EQ(knob->objectName(), QStringLiteral("Knob36"));
    EXPECT_EQ(knob->accessibleName(), QStringLiteral("Knob 37"));
    EXPECT_EQ(knob->size(), QSize(19, 19));
    EXPECT_EQ(knob->Position(), 0);
    EXPECT_EQ(knob->indicatorEnd(), QPoint(2, 16));
    EXPECT_EQ(SkinPicture::logicalSizeOf(knob->Pic2()), QSize(19, 19));
    // The indicator shows white on the face.
    EXPECT_EQ(logicalPixel(knob->Picture(), QPoint(4, 14)), QColor(Qt::white));
}

TEST(StripControlFactory, PanIsAMinimumThumbOnlySlider)
{
    QWidget panel;
    TRangeSlider* pan = StripControlFactory::createPan(3, &panel);
    EXPECT_EQ(pan->objectName(), QStringLiteral("Pan3"));
    EXPECT_EQ(pan->accessibleName(), QStringLiteral("Pan 4"));
    EXPECT_EQ(pan->size(), QSize(36, 10));
    EXPECT_EQ(pan->Max(), 127);
    EXPECT_EQ(pan->MinPosition(), 63);
    EXPECT_EQ(pan->minThumbRect(), QRect(13, 0, 9, 10));

    QSignalSpy moved(pan, &TRangeSlider::OnMinChange);
    // Pressing on the thumb and moving one pixel is 127 / 27 = 4.7, rounded to 5 values, so the
    // minimum goes from 63 to 68 with a single OnMinChange.
    QTest::mousePress(pan, Qt::LeftButton, {}, QPoint(17, 5));
    QTest::mouseMove(pan, QPoint(18, 5));
    QTest::mouseRelease(pan, Qt::LeftButton, {}, QPoint(18, 5));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(pan->MinPosition(), 68);
}

TEST(StripControlFactory, KeysCarryTheirGlyphs)
{
    QWidget panel;
    struct Case
    {
        TBitCheckBox* key;
        const char* name;
        const char* spoken;
        QSize size;
        int cells;
        bool enabled;
    };
    // The oscillator glyph is 70 x 12 logical and holds two cells, so that key is 35 wide and
    // starts disabled.
    const Case cases[] = {
        {StripControlFactory::createMuteButton(2, &panel), "MuteBtn2", "Mute 3", {32, 12}, 1, true},
        {StripControlFactory::createSoloButton(2, &panel), "SoloBtn2", "Solo 3", {32, 12}, 1, true},
        {StripControlFactory::createOscButton(2, &panel), "OscBtn2", "Oscillator 3", {35, 12}, 2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.key->accessibleName(), QLatin1String(c.spoken));
        EXPECT_EQ(c.key->size(), c.size);
        EXPECT_EQ(c.key->isEnabled(), c.enabled);
        EXPECT_EQ(c.key->CheckedNumGlyphs(), c.cells);
        EXPECT_EQ(c.key->UncheckedNumGlyphs(), c.cells);
        EXPECT_EQ(c.key->GrayedNumGlyphs(), c.cells);
        EXPECT_EQ(c.key->pictureRect(), QRect(QPoint(0, 0), c.size));
        EXPECT_TRUE(c.key->captionRect().isEmpty()); // only the picture shows
        EXPECT_EQ(c.key->shownCell().size(), c.size);
    }
}

TEST(ButtonArt, LitKeysReadAtAGlance)
{
    using Key = ButtonArt::Key;
    using Look = ButtonArt::Look;
    for (Key key : {Key::Mute, Key::Solo, Key::Oscillator}) {
        SCOPED_TRACE(int(key));
        const int cells = ButtonArt::cellCount(key);
        const QImage checked = cellOf(ButtonArt::glyph(key, Look::Checked), cells, 0);
        const QImage unchecked = cellOf(ButtonArt::glyph(key, Look::Unchecked), cells, 0);
        const QImage grayed = cellOf(ButtonArt::glyph(key, Look::Grayed), cells, 0);
        EXPECT_EQ(checked.size(), ButtonArt::cellSize(key));
        // A lit face is far brighter than an unlit one; grayed and disabled
        // keys are dimmer still.
        const auto faceLuma = [](const QImage& cell) { return meanLuma(cell.copy(2, 2, 4, 3)); };
        EXPECT_GT(faceLuma(checked), 2 * faceLuma(unchecked));
        EXPECT_GT(meanLuma(checked), 1.5 * meanLuma(unchecked));
        EXPECT_LT(meanLuma(grayed), meanLuma(unchecked));
        if (cells == 2) {
            // Two-cell keys keep their disabled picture in cell 1 of the unchecked strip.
            const QImage disabled = cellOf(ButtonArt::glyph(key, Look::Unchecked), 2, 1);
            EXPECT_LT(meanLuma(disabled), meanLuma(unchecked));
        }
        // The lit face has the key's colour: mute red, solo amber, osc green.
        const QColor face = checked.pixelColor(3, 3);
        const QColor lit = ButtonArt::litColour(key);
        // Hues are in degrees, so the bound allows only a small drift from the key's lit colour.
        EXPECT_LT(std::abs(face.hue() - lit.hue()), 12);
    }
}

TEST(Artwork, LogicalSizesHoldAtEveryPixelRatio)
{
    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // At ratio 2 the image has twice the device pixels in each direction, and logicalSizeOf
        // divides that back out.
        const QImage face = KnobArt::face(ratio);
        EXPECT_EQ(face.devicePixelRatio(), ratio);
        EXPECT_EQ(SkinPicture::logicalSizeOf(face), QSize(19, 19));
        EXPECT_EQ(SkinPicture::logicalSizeOf(PanArt::track(ratio)), QSize(36, 10));
        EXPECT_EQ(SkinPicture::logicalSizeOf(PanArt::thumb(ratio)), QSize(9, 10));
        EXPECT_EQ(SkinPicture::logicalSizeOf(ButtonArt::glyph(ButtonArt::Key::Mute,
                                                              ButtonArt::Look::Checked, ratio)),
                  QSize(32, 12));
        EXPECT_EQ(SkinPicture::logicalSizeOf(ButtonArt::glyph(ButtonArt::Key::Oscillator,
                                                              ButtonArt::Look::Grayed, ratio)),
                  QSize(70, 12));
        // The knob is round: see-through corners, solid middle.
        EXPECT_EQ(face.pixelColor(0, 0).alpha(), 0);
        // The corner is read in device pixels, which is the same spot at both ratios. The centre
        // is read in logical coordinates so that (9, 9) means the middle either way.
        EXPECT_EQ(logicalPixel(face, QPoint(9, 9)).alpha(), 255);
    }
}

TEST(Artwork, PanThumbHasNoPixelTheSliderWouldPunchOut)
{
    for (qreal ratio : {1.0, 2.0}) {
        const QImage thumb = PanArt::thumb(ratio);
        int opaque = 0;
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x) {
                const QRgb px = thumb.pixel(x, y);
                if (qAlpha(px) == 255) {
                    ++opaque;
                    // Masking with 0xffffff keeps only the RGB channels, so every fully opaque
                    // pixel must be something other than pure black.
                    EXPECT_NE(px & 0xffffffu, 0u) << x << "," << y;
                }
            }
        // More than half the thumb must be opaque, so the check above cannot pass on a mostly
        // empty picture.
        EXPECT_GT(opaque, thumb.width() * thumb.height() / 2);
    }
}

TEST(SkinPicture, RendersAgainOnlyForANewRatio)
{
    int renders = 0;
    SkinPicture picture(
        [&renders](qreal ratio) {
            ++renders;
            return solidImage(QSize(9, 10), Qt::gray, ratio);
        },
        1.0);
    // The constructor renders once at ratio 1.0. matchRatio returns false and renders nothing for
    // the same ratio, and returns true after rendering again for a new one: two renders in all.
    EXPECT_FALSE(picture.matchRatio(1.0));
    EXPECT_TRUE(picture.matchRatio(2.0));
    EXPECT_EQ(picture.image().size(), QSize(18, 20));
    EXPECT_EQ(picture.logicalSize(), QSize(9, 10));
    EXPECT_EQ(renders, 2);
    // A picture built from a fixed image has no callback, so a new ratio leaves it unchanged.
    SkinPicture fixed(solidImage(QSize(4, 4), Qt::gray));
    EXPECT_FALSE(fixed.matchRatio(2.0));
}
