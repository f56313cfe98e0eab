#include "TRangeSlider.h"

#include "WidgetTestSupport.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
const QColor Track(0x30, 0x30, 0x30);
const QColor Thumb(0xc0, 0xc0, 0xc0);
const QColor Other(0x20, 0x80, 0x20);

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
        slider->setMaxPosition(127);
        slider->setMinPosition(63);
        const auto record = [this](const char* what) {
            return [this, what](TRangeSlider* sender) {
                EXPECT_EQ(sender, slider.get());
                events.push_back(what + std::to_string(what[1] == 'i' ? sender->MinPosition()
                                                                       : sender->MaxPosition()));
            };
        };
        QObject::connect(slider.get(), &TRangeSlider::OnMinChange, record("min "));
        QObject::connect(slider.get(), &TRangeSlider::OnMaxChange, record("max "));
        QObject::connect(slider.get(), &TRangeSlider::OnChange, [this](TRangeSlider*) {
            events.push_back("change");
        });
    }

    using Events = std::vector<std::string>;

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
    EXPECT_EQ(slider.MaxPosition(), 100);
    EXPECT_TRUE(slider.SafeValues());
    EXPECT_EQ(slider.Change(), 1);
    EXPECT_EQ(slider.Kind(), TRangeSlider::rsHorizontal);
    EXPECT_EQ(slider.MinTransparent(), QColor(Qt::black));
    slider.setKind(TRangeSlider::rsVertical);
    EXPECT_EQ(slider.size(), QSize(20, 100));
    slider.setBMPTrack(solidImage(QSize(10, 36), Track, 2.0));
    EXPECT_EQ(slider.size(), QSize(10, 36));
}

TEST_F(RangeTest, PanThumbSitsAtThirteen)
{
    EXPECT_EQ(slider->size(), QSize(36, 10));
    EXPECT_EQ(slider->minThumbRect(), QRect(13, 0, 9, 10));
    EXPECT_TRUE(slider->maxThumbRect().isEmpty());
    const QImage image = rendered();
    EXPECT_EQ(logicalPixel(image, QPoint(12, 5)), Track);
    EXPECT_EQ(logicalPixel(image, QPoint(13, 5)), Track); // black column: see-through
    EXPECT_EQ(logicalPixel(image, QPoint(14, 5)), Thumb);
    EXPECT_EQ(logicalPixel(image, QPoint(21, 5)), QColor(Qt::white));
}

TEST_F(RangeTest, PositionSettersKeepTheirRules)
{
    struct Case
    {
        const char* what;
        bool safe;
        int min;
        int max;
        Events expected;
        int minPosition;
        int maxPosition;
    };
    // Start: 63 .. 127 on 0..127.
    const std::vector<Case> cases = {
        {"unchanged is ignored", true, 63, 127, {}, 63, 127},
        {"beyond Max is ignored", true, 128, 127, {}, 63, 127},
        {"below Min is ignored", true, -1, 127, {}, 63, 127},
        {"moves raise their own event, then OnChange", true, 70, 120,
         {"min 70", "change", "max 120", "change"}, 70, 120},
        {"SafeValues keeps the maximum above the minimum", true, 90, 80, {"min 90", "change"}, 90,
         127},
        {"without SafeValues the thumbs may cross", false, 90, 80,
         {"min 90", "change", "max 80", "change"}, 90, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        slider->setSafeValues(c.safe);
        events.clear();
        slider->setMinPosition(c.min);
        slider->setMaxPosition(c.max);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(slider->MinPosition(), c.minPosition);
        EXPECT_EQ(slider->MaxPosition(), c.maxPosition);
    }
}

TEST_F(RangeTest, SwitchingSafeValuesBackOnPullsTheMinimumDown)
{
    slider->setMaxPosition(80);
    slider->setMinPosition(90);
    EXPECT_EQ(slider->MinPosition(), 63);
    slider->setSafeValues(false);
    slider->setMinPosition(90);
    EXPECT_EQ(slider->MinPosition(), 90);
    events.clear();
    slider->setSafeValues(true);
    EXPECT_EQ(slider->MinPosition(), 80);
    EXPECT_EQ(events, (Events{"min 80", "change"}));
}

TEST_F(RangeTest, LimitsPullPositionsInsideWithTheirEvents)
{
    slider->setMinPosition(100);
    events.clear();
    slider->setMax(50);
    EXPECT_EQ(slider->Max(), 50);
    EXPECT_EQ(slider->MinPosition(), 50);
    EXPECT_EQ(slider->MaxPosition(), 50);
    EXPECT_EQ(events, (Events{"min 50", "change", "max 50", "change"}));

    slider->setMax(127);
    slider->setMaxPosition(60);
    slider->setMinPosition(55);
    events.clear();
    slider->setMin(70); // both below: the maximum moves first so the minimum may follow
    EXPECT_EQ(slider->MinPosition(), 70);
    EXPECT_EQ(slider->MaxPosition(), 70);
    EXPECT_EQ(events, (Events{"max 70", "change", "min 70", "change"}));

    events.clear();
    slider->setMin(200); // above Max: ignored
    slider->setMax(10);  // below Min: ignored
    EXPECT_EQ(slider->Min(), 70);
    EXPECT_EQ(slider->Max(), 127);
    EXPECT_TRUE(events.empty());
}

TEST_F(RangeTest, ChangeIsAcceptedOnlyWithinTheLimits)
{
    slider->setChange(10);
    slider->setChange(128);
    slider->setChange(-1);
    EXPECT_EQ(slider->Change(), 10);
}

TEST_F(RangeTest, OnlyBlackOrWhiteCanBeTransparent)
{
    slider->setMinTransparent(QColor(0x00, 0xff, 0x00));
    EXPECT_EQ(slider->MinTransparent(), QColor(Qt::black));
    slider->setMinTransparent(Qt::white);
    EXPECT_EQ(slider->MinTransparent(), QColor(Qt::white));
    const QImage image = rendered();
    EXPECT_EQ(logicalPixel(image, QPoint(21, 5)), Track); // white column now see-through
    EXPECT_EQ(logicalPixel(image, QPoint(13, 5)), QColor(Qt::black));
}

TEST_F(RangeTest, DraggingOnePixelMovesFiveValues)
{
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(17, 5));
    ASSERT_TRUE(slider->isDragging());
    QTest::mouseMove(slider.get(), QPoint(18, 5));
    EXPECT_EQ(events, (Events{"min 68", "change"}));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(18, 5));
    EXPECT_FALSE(slider->isDragging());
}

TEST_F(RangeTest, RejectedStepIsDroppedWhole)
{
    slider->setMinPosition(123);
    events.clear();
    const QRect thumb = slider->minThumbRect();
    const QPoint press(thumb.left() + 4, 5);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, press);
    QTest::mouseMove(slider.get(), press + QPoint(1, 0)); // 128: rejected, not clamped
    EXPECT_EQ(slider->MinPosition(), 123);
    EXPECT_TRUE(events.empty());
    QTest::mouseMove(slider.get(), press - QPoint(1, 0)); // from the unchanged last point
    EXPECT_EQ(slider->MinPosition(), 118);
    EXPECT_EQ(events, (Events{"min 118", "change"}));
}

TEST_F(RangeTest, SmallMovementsAddUp)
{
    // 300 pixels of travel for 127 values: under half a value per pixel.
    slider->setBMPTrack(solidImage(QSize(309, 10), Track));
    slider->setMinPosition(0);
    events.clear();
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(4, 5));
    QTest::mouseMove(slider.get(), QPoint(5, 5));
    QTest::mouseMove(slider.get(), QPoint(6, 5));
    EXPECT_TRUE(events.empty());
    QTest::mouseMove(slider.get(), QPoint(7, 5));
    EXPECT_EQ(events, (Events{"min 1", "change"}));
    // Outside the control the drag pauses.
    QTest::mouseMove(slider.get(), QPoint(400, 5));
    EXPECT_EQ(slider->MinPosition(), 1);
}

TEST_F(RangeTest, PressOnATransparentPixelGrabsNothing)
{
    // An opaque maximum thumb right under the minimum one.
    slider->setBMPMax(solidImage(QSize(9, 10), Other));
    slider->setMaxPosition(63);
    events.clear();
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(13, 5));
    EXPECT_FALSE(slider->isDragging());
    QTest::mouseMove(slider.get(), QPoint(20, 5));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(events.empty());
}

TEST_F(RangeTest, MinimumThumbIsDrawnOverTheMaximumExceptWhileTheMaximumIsDragged)
{
    slider->setBMPMin(solidImage(QSize(9, 10), Thumb));
    slider->setBMPMax(solidImage(QSize(9, 10), Other));
    slider->setMinPosition(0);
    slider->setMaxPosition(19); // rectangles 0..9 and 4..13
    EXPECT_EQ(logicalPixel(rendered(), QPoint(6, 5)), Thumb);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(11, 5));
    ASSERT_TRUE(slider->isDragging());
    EXPECT_EQ(logicalPixel(rendered(), QPoint(6, 5)), Other);
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(11, 5));
    EXPECT_EQ(logicalPixel(rendered(), QPoint(6, 5)), Thumb);
}

TEST_F(RangeTest, CursorShowsOverOpaqueThumbPixels)
{
    slider->setMinSliderCursor(Qt::SizeHorCursor);
    slider->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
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
    value->setCurrentValue(500);
    EXPECT_EQ(events, (Events{"min 70", "change", "min 127", "change"}));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("127"));
}
