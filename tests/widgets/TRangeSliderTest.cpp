/*
 * Checks TRangeSlider through its setters, its OnMinChange signal, its painted pixels, the mouse,
 * keys, wheel and its accessibility value. The RangeTest fixture builds a 36 x 10 track with a 9 x
 * 10 pan thumb on 0..127 at position 63, and logs each OnMinChange as "min N" in events. Each test
 * can then compare the exact sequence of notifications. Tests clear events after their own setup
 * moves, because those moves raise the signal too. Pixel checks read grab() images through
 * logicalPixel, so they hold at any device pixel ratio.
 */
#include "TRangeSlider.h"

#include "WidgetTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QWheelEvent>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Track and Thumb are distinct greys, so a sampled pixel tells whether the track, the thumb body
// or one of its black or white columns shows there.
const QColor Track(0x30, 0x30, 0x30);
const QColor Thumb(0xc0, 0xc0, 0xc0);

// A pan-like thumb, 9 x 10, whose left column is black and whose right
// column is white.
QImage panThumb()
{
    QImage image = solidImage(QSize(9, 10), Thumb);
    for (int y = 0; y < 10; ++y) {
        image.setPixelColor(0, y, Qt::black);
        image.setPixelColor(8, y, Qt::white);
    }
    return image;
}

class RangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        slider = std::make_unique<TRangeSlider>();
        slider->setBMPTrack(solidImage(QSize(36, 10), Track));
        slider->setBMPMin(panThumb());
        slider->setMax(127);
        slider->setMinPosition(63);
        // The handler is connected after setMinPosition(63), so the fixture's own move leaves
        // events empty; it also checks that the signal passes the slider itself.
        QObject::connect(slider.get(), &TRangeSlider::OnMinChange, [this](TRangeSlider* sender) {
            EXPECT_EQ(sender, slider.get());
            events.push_back("min " + std::to_string(sender->MinPosition()));
        });
    }

    using Events = std::vector<std::string>;

    // grab() paints the widget off screen, so rendering tests need no shown window.
    QImage rendered() const { return slider->grab().toImage(); }

    std::unique_ptr<TRangeSlider> slider;
    Events events;
};
} // namespace

TEST(RangeSlider, CreatedWithDefaults)
{
    TRangeSlider slider;
    EXPECT_EQ(slider.size(), QSize(100, 20));
    EXPECT_EQ(slider.Max(), 100);
    EXPECT_EQ(slider.Min(), 0);
    EXPECT_EQ(slider.MinPosition(), 0);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.MinTransparent(), QColor(Qt::black));
    slider.setOrientation(Qt::Vertical);
    EXPECT_EQ(slider.sizeHint(), QSize(20, 100));
    // A 10 x 36 track at ratio 2 is 20 x 72 device pixels; the slider takes the logical 10 x 36 as
    // its size.
    slider.setBMPTrack(solidImage(QSize(10, 36), Track, 2.0));
    EXPECT_EQ(slider.size(), QSize(10, 36));
}

TEST_F(RangeTest, PanThumbSitsAtThirteen)
{
    EXPECT_EQ(slider->size(), QSize(36, 10));
    // Travel is 36 - 9 = 27 pixels; 63 of 127 is about 0.496, times 27 is about 13.4, and the
    // thumb's left edge is expected at 13.
    EXPECT_EQ(slider->minThumbRect(), QRect(13, 0, 9, 10));
    const QImage image = rendered();
    EXPECT_EQ(logicalPixel(image, QPoint(12, 5)), Track);
    EXPECT_EQ(logicalPixel(image, QPoint(13, 5)), Track); // black column: see-through
    EXPECT_EQ(logicalPixel(image, QPoint(14, 5)), Thumb);
    // Column 21 is the thumb's last one, 13 + 8, its white column.
    EXPECT_EQ(logicalPixel(image, QPoint(21, 5)), QColor(Qt::white));
}

TEST_F(RangeTest, PositionSetterKeepsItsRules)
{
    struct Case
    {
        const char* what;
        int set;
        Events expected;
        int position;
    };
    // Start: 63 on 0..127.
    const std::vector<Case> cases = {
        {"unchanged is ignored", 63, {}, 63},
        {"beyond Max is ignored", 128, {}, 63},
        {"below Min is ignored", -1, {}, 63},
        {"a move raises OnMinChange once", 70, {"min 70"}, 70},
        {"up to Max", 127, {"min 127"}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh slider at 63; the unique_ptr destroys the previous one, and its
        // connection goes with it.
        SetUp();
        events.clear();
        slider->setMinPosition(c.set);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(slider->MinPosition(), c.position);
    }
}

TEST_F(RangeTest, LimitsPullThePositionInsideWithItsEvent)
{
    slider->setMinPosition(100);
    events.clear();
    // Lowering Max under the position pulls the position down to the new limit with one event,
    // whereas setMinPosition(128) is simply ignored.
    slider->setMax(50);
    EXPECT_EQ(slider->Max(), 50);
    EXPECT_EQ(slider->MinPosition(), 50);
    EXPECT_EQ(events, (Events{"min 50"}));

    slider->setMax(127);
    slider->setMinPosition(55);
    events.clear();
    // Raising Min above the position pulls it up the same way.
    slider->setMin(70);
    EXPECT_EQ(slider->MinPosition(), 70);
    EXPECT_EQ(events, (Events{"min 70"}));

    events.clear();
    slider->setMin(200); // above Max: ignored
    slider->setMax(10);  // below Min: ignored
    EXPECT_EQ(slider->Min(), 70);
    EXPECT_EQ(slider->Max(), 127);
    EXPECT_TRUE(events.empty());
}

// The keys and the wheel move the pan like a drag: within its limits, one
// event per change.
TEST_F(RangeTest, KeysAndTheWheelMoveItWithinItsLimits)
{
    struct Case
    {
        const char* what;
        std::function<void(TRangeSlider*)> act;
        int expected;
    };
    const auto key = [](Qt::Key k) { return [k](TRangeSlider* w) { QTest::keyClick(w, k); }; };
    const auto wheel = [](int delta) {
        return [delta](TRangeSlider* w) {
            // A vertical angle delta of 120 is one wheel notch; positive is up.
            QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        };
    };
    const Case cases[] = {
        {"right", key(Qt::Key_Right), 64},
        {"left", key(Qt::Key_Left), 62},
        {"page up", key(Qt::Key_PageUp), 73},
        {"home", key(Qt::Key_Home), 0},
        {"end", key(Qt::Key_End), 127},
        {"a notch up moves right", wheel(120), 63 + QApplication::wheelScrollLines()},
    };
    // QTest sends key events straight to the widget, so the cases run without the slider holding
    // focus.
    EXPECT_EQ(slider->focusPolicy(), Qt::TabFocus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slider->setMinPosition(63);
        events.clear();
        c.act(slider.get());
        EXPECT_EQ(slider->MinPosition(), c.expected);
        EXPECT_EQ(events, Events{"min " + std::to_string(c.expected)});
    }
}

TEST_F(RangeTest, OnlyBlackOrWhiteCanBeTransparent)
{
    // Green is refused, so the transparent colour stays black.
    slider->setMinTransparent(QColor(0x00, 0xff, 0x00));
    EXPECT_EQ(slider->MinTransparent(), QColor(Qt::black));
    slider->setMinTransparent(Qt::white);
    EXPECT_EQ(slider->MinTransparent(), QColor(Qt::white));
    const QImage image = rendered();
    EXPECT_EQ(logicalPixel(image, QPoint(21, 5)), Track); // white column now see-through
    // With white see-through, the black column becomes opaque.
    EXPECT_EQ(logicalPixel(image, QPoint(13, 5)), QColor(Qt::black));
}

TEST_F(RangeTest, DraggingOnePixelMovesFiveValues)
{
    // x 17 lies in the thumb's opaque middle, between its columns 13 and 21.
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(17, 5));
    ASSERT_TRUE(slider->isDragging());
    QTest::mouseMove(slider.get(), QPoint(18, 5));
    // About 127 / 27 = 4.7 values per pixel, so one pixel right from 63 gives 68.
    EXPECT_EQ(events, (Events{"min 68"}));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(18, 5));
    EXPECT_FALSE(slider->isDragging());
}

TEST_F(RangeTest, RejectedStepIsDroppedWhole)
{
    // At 123, one pixel right would add about 4.7 and pass Max 127.
    slider->setMinPosition(123);
    events.clear();
    const QRect thumb = slider->minThumbRect();
    const QPoint press(thumb.left() + 4, 5);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, press);
    QTest::mouseMove(slider.get(), press + QPoint(1, 0)); // 128: rejected, not clamped
    EXPECT_EQ(slider->MinPosition(), 123);
    EXPECT_TRUE(events.empty());
    QTest::mouseMove(slider.get(), press - QPoint(1, 0)); // from the unchanged last point
    // One pixel left of the press point from 123 gives 118.
    EXPECT_EQ(slider->MinPosition(), 118);
    EXPECT_EQ(events, (Events{"min 118"}));
}

TEST_F(RangeTest, SmallMovementsAddUp)
{
    // 300 pixels of travel for 127 values: under half a value per pixel.
    slider->setBMPTrack(solidImage(QSize(309, 10), Track));
    slider->setMinPosition(0);
    events.clear();
    // At position 0 the thumb covers x 0..8, so x 4 is on it.
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(4, 5));
    QTest::mouseMove(slider.get(), QPoint(5, 5));
    QTest::mouseMove(slider.get(), QPoint(6, 5));
    // 127 / 300 is about 0.42 values per pixel: two pixels sum to about 0.85 and raise nothing,
    // while the third brings about 1.27 and the position becomes 1.
    EXPECT_TRUE(events.empty());
    QTest::mouseMove(slider.get(), QPoint(7, 5));
    EXPECT_EQ(events, (Events{"min 1"}));
    // Outside the control the drag pauses.
    QTest::mouseMove(slider.get(), QPoint(400, 5));
    // x 400 is past the 309-pixel width, and the position stays 1.
    EXPECT_EQ(slider->MinPosition(), 1);
}

TEST_F(RangeTest, PressOnATransparentPixelGrabsNothing)
{
    // The thumb's black left column at x = 13 is see-through.
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(13, 5));
    EXPECT_FALSE(slider->isDragging());
    QTest::mouseMove(slider.get(), QPoint(20, 5));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(20, 5));
    // Moves after a press that missed the thumb raise nothing.
    EXPECT_TRUE(events.empty());
}

TEST_F(RangeTest, CursorShowsOverOpaqueThumbPixels)
{
    slider->setMinSliderCursor(Qt::SizeHorCursor);
    slider->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
    // Moving through the window handle delivers a hover move with no button held, as a real
    // pointer would.
    QTest::mouseMove(slider->windowHandle(), QPoint(16, 5));
    EXPECT_EQ(slider->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(slider->windowHandle(), QPoint(13, 5)); // transparent column
    EXPECT_EQ(slider->cursor().shape(), Qt::ArrowCursor);
}

TEST(RangeSlider, WithoutATrackShowsItsName)
{
    TRangeSlider slider;
    const QImage blank = slider.grab().toImage();
    slider.setObjectName(QStringLiteral("Pan9"));
    const QImage named = slider.grab().toImage();
    EXPECT_NE(blank, named);
    // Both sampled points show the background brush; only where the name is painted do the two
    // images differ.
    const QColor brush = logicalPixel(named, QPoint(90, 15));
    EXPECT_EQ(brush, slider.palette().color(slider.backgroundRole()));
    EXPECT_EQ(logicalPixel(blank, QPoint(3, 5)), brush);
}

TEST_F(RangeTest, AccessibleValueMovesTheMinimumThumb)
{
    slider->setAccessibleName(QStringLiteral("Pan 3"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(slider.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Slider);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Pan 3"));
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 63);
    EXPECT_EQ(value->maximumValue().toInt(), 127);
    value->setCurrentValue(70);
    // Through the accessible value, 500 is clamped to 127, unlike setMinPosition, which ignores
    // out-of-range values.
    value->setCurrentValue(500);
    EXPECT_EQ(events, (Events{"min 70", "min 127"}));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("127"));
}
