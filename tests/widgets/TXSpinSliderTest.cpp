/*
 * Tests TXSpinSlider, a rotary knob, through the mouse, keys, wheel, focus and the accessibility
 * value, checking both Position and the indicator drawn into Picture. The KnobTest fixture gives
 * it two plain 19 x 19 faces, centred at (9, 9), and records Position at each OnPosChange in seen.
 * The expected values fit 42 values per quarter turn, with 0 toward the lower left and 126 toward
 * the lower right on the default 0..126. Pointer, key and accessible input stay within Min..Max,
 * while setPosition does not. The indicator is white at rest and aqua while held or focused.
 */
#include "TXSpinSlider.h"

#include "WidgetTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
const QColor Face(0x40, 0x40, 0x40);
const QColor White(255, 255, 255);
const QColor Aqua(0, 255, 255);

class KnobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        knob = std::make_unique<TXSpinSlider>();
        knob->setPicture(solidImage(QSize(19, 19), Face));
        knob->setPic2(solidImage(QSize(19, 19), Face));
        // What an OnPosChange handler reads.
        QObject::connect(knob.get(), &TXSpinSlider::OnPosChange, [this](TXSpinSlider* sender) {
            EXPECT_EQ(sender, knob.get());
            seen.push_back(sender->Position());
        });
    }

    std::unique_ptr<TXSpinSlider> knob;
    std::vector<int> seen;
};
} // namespace

TEST_F(KnobTest, StartsAtTheMinimumStopWithDefaults)
{
    EXPECT_EQ(knob->Max(), 126);
    EXPECT_EQ(knob->Min(), 0);
    EXPECT_EQ(knob->Position(), 0);
    EXPECT_EQ(knob->size(), QSize(19, 19));
    EXPECT_EQ(knob->cursor().shape(), Qt::CrossCursor);
    // Position 0 points the indicator toward the lower left.
    EXPECT_EQ(knob->indicatorEnd(), QPoint(2, 16));
    EXPECT_EQ(knob->indicatorColour(), White);
    EXPECT_TRUE(seen.empty());
}

TEST_F(KnobTest, PressSetsTheValueFromThePointersDirection)
{
    struct Case
    {
        QPoint at;
        int value;
        QPoint end;
    };
    const Case cases[] = {
        {{9, 2}, 63, {9, 0}},     {{17, 9}, 105, {18, 9}},  {{1, 9}, 21, {0, 9}},
        {{9, 17}, 0, {2, 16}},    {{14, 18}, 126, {15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        seen.clear();
        QTest::mousePress(knob.get(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(seen, std::vector<int>{c.value});
        EXPECT_EQ(knob->indicatorEnd(), c.end);
        EXPECT_EQ(knob->indicatorColour(), Aqua);
        EXPECT_TRUE(knob->isDragging());
        QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, c.at);
        // The release raises the event again with the same value.
        EXPECT_EQ(seen, (std::vector<int>{c.value, c.value}));
        EXPECT_EQ(knob->indicatorColour(), White);
        EXPECT_FALSE(knob->isDragging());
    }
}

TEST_F(KnobTest, ReleaseAloneSetsTheValueFromTheReleasePoint)
{
    // A release with no press before it still turns the knob.
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(17, 9));
    EXPECT_EQ(seen, std::vector<int>{105});
    EXPECT_EQ(knob->indicatorColour(), White);
}

TEST_F(KnobTest, DragRaisesTheEventOnEveryMoveChangedOrNot)
{
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(9, 2));
    QTest::mouseMove(knob.get(), QPoint(17, 9));
    QTest::mouseMove(knob.get(), QPoint(16, 9));
    // Far outside the knob it keeps turning.
    QTest::mouseMove(knob.get(), QPoint(-200, 9));
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(-200, 9));
    // Each move raises the event even when unchanged (105 twice); -200 is left of the centre, so
    // it gives 21 even far outside the knob.
    EXPECT_EQ(seen, (std::vector<int>{63, 105, 105, 21, 21}));
    // Moves without a held button turn nothing.
    knob->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(knob.get()));
    knob->setMouseTracking(true);
    QTest::mouseMove(knob->windowHandle(), QPoint(17, 9));
    // With mouse tracking on, a move without a held button leaves five entries.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(KnobTest, PressExactlyOnTheCentreDoesNothing)
{
    knob->setPosition(40);
    seen.clear();
    const QImage before = knob->Picture();
    // The centre has no direction, so the value and picture stay as they were.
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(knob->Position(), 40);
    EXPECT_EQ(knob->Picture(), before);
    // The drag still starts: moving away turns the knob.
    QTest::mouseMove(knob.get(), QPoint(9, 1));
    // Straight up from the centre gives 63.
    EXPECT_EQ(seen, std::vector<int>{63});
}

TEST_F(KnobTest, ReleaseAtTheCentreKeepsTheValueButEndsTheHeldLook)
{
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(17, 9));
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(seen, std::vector<int>{105});
    EXPECT_EQ(knob->indicatorColour(), White);
    // (15,9) lies on the three o'clock indicator, which is white again after release.
    EXPECT_EQ(logicalPixel(knob->Picture(), QPoint(15, 9)), White);
}

TEST_F(KnobTest, RightButtonAsksForThePopupAndDoesNotTurn)
{
    knob->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(knob.get()));
    QSignalSpy menu(knob.get(), &QWidget::customContextMenuRequested);
    // A right click through the shown window raises customContextMenuRequested once.
    QTest::mousePress(knob->windowHandle(), Qt::RightButton, {}, QPoint(17, 9));
    QTest::mouseRelease(knob->windowHandle(), Qt::RightButton, {}, QPoint(17, 9));
    EXPECT_EQ(menu.count(), 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(knob->Position(), 0);
    EXPECT_FALSE(knob->isDragging());
}

TEST_F(KnobTest, SettingPositionRaisesTheEventEveryTimeUnclamped)
{
    knob->setPosition(50);
    knob->setPosition(50);
    // 136 is past Max yet kept and reported.
    knob->setPosition(136);
    EXPECT_EQ(seen, (std::vector<int>{50, 50, 136}));
    EXPECT_EQ(knob->Position(), 136);
    EXPECT_EQ(knob->indicatorEnd(), QPoint(12, 17)); // past the maximum stop
    knob->setPosition(0);
    EXPECT_EQ(knob->indicatorEnd(), QPoint(2, 16));
}

TEST_F(KnobTest, MinAndMaxArePlainFields)
{
    knob->setPosition(63);
    seen.clear();
    knob->setMax(100);
    knob->setMin(20);
    // Changing the limits neither moves the position nor raises an event.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(knob->indicatorEnd(), QPoint(9, 0));
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(9, 1));
    QTest::mouseMove(knob.get(), QPoint(18, 18));
    QTest::mouseMove(knob.get(), QPoint(0, 18));
    // Straight up now gives 60, midway in 20..100; the lower right clamps to 100 and the lower
    // left to 20.
    EXPECT_EQ(seen, (std::vector<int>{60, 100, 20}));
}

TEST_F(KnobTest, NewFaceResetsToZeroWithoutAnEvent)
{
    knob->setPosition(90);
    seen.clear();
    // Replacing Pic2 resets the position to 0 silently.
    knob->setPic2(solidImage(QSize(19, 19), Face));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(knob->Position(), 0);
    EXPECT_EQ(knob->indicatorEnd(), QPoint(2, 16));
}

TEST_F(KnobTest, IndicatorIsDrawnIntoThePictureAndErasedFromTheFace)
{
    knob->setPosition(63); // 12 o'clock
    EXPECT_EQ(logicalPixel(knob->Picture(), QPoint(9, 3)), White);
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(17, 9)); // 3 o'clock
    const QImage held = knob->Picture();
    // The old white indicator at twelve o'clock is erased back to the face.
    EXPECT_EQ(logicalPixel(held, QPoint(9, 3)), Face);
    EXPECT_EQ(logicalPixel(held, QPoint(14, 9)), Aqua);
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(17, 9));
    EXPECT_EQ(logicalPixel(knob->Picture(), QPoint(14, 9)), White);
}

TEST_F(KnobTest, StaysCrispOnADoubleDensityFace)
{
    // At ratio 2 each face is 38 x 38 device pixels for a logical 19 x 19.
    knob->setPicture(solidImage(QSize(19, 19), Face, 2.0));
    knob->setPic2(solidImage(QSize(19, 19), Face, 2.0));
    knob->setPosition(63);
    const QImage picture = knob->Picture();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), QSize(38, 38));
    EXPECT_EQ(knob->sizeHint(), QSize(19, 19));
    // (9,4) is on the upright indicator; (12,4) is beside it.
    EXPECT_EQ(logicalPixel(picture, QPoint(9, 4)), White);
    EXPECT_EQ(logicalPixel(picture, QPoint(12, 4)), Face);
}

TEST_F(KnobTest, AccessibleValueTurnsTheKnobLikeTheUser)
{
    knob->setAccessibleName(QStringLiteral("Knob 37"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(knob.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Dial);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Knob 37"));
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->maximumValue().toInt(), 126);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    // Each accessible set raises the event like a user turn.
    value->setCurrentValue(40);
    value->setCurrentValue(300); // a hand can only reach the stop
    EXPECT_EQ(seen, (std::vector<int>{40, 126}));
    EXPECT_EQ(value->currentValue().toInt(), 126);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("126"));
}

// Keys and the wheel turn the knob within Min..Max, one event per step.
TEST_F(KnobTest, KeysAndTheWheelTurnItWithinItsRange)
{
    struct Case
    {
        const char* what;
        int min, max, from;
        std::function<void(TXSpinSlider*)> act;
        int expected;
    };
    const auto key = [](Qt::Key k) { return [k](TXSpinSlider* w) { QTest::keyClick(w, k); }; };
    const auto wheel = [](int delta) {
        return [delta](TXSpinSlider* w) {
            QWheelEvent e(QPointF(9, 9), w->mapToGlobal(QPointF(9, 9)), {}, QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        };
    };
    const Case cases[] = {
        {"up", 0, 126, 40, key(Qt::Key_Up), 41},
        {"right", 0, 126, 40, key(Qt::Key_Right), 41},
        {"down", 0, 126, 40, key(Qt::Key_Down), 39},
        {"left at the minimum", 0, 126, 0, key(Qt::Key_Left), 0},
        {"page up", 0, 126, 40, key(Qt::Key_PageUp), 50},
        {"page up near the maximum", 0, 126, 120, key(Qt::Key_PageUp), 126},
        {"page down near a raised minimum", 30, 100, 35, key(Qt::Key_PageDown), 30},
        {"home", 30, 100, 60, key(Qt::Key_Home), 30},
        {"end", 30, 100, 60, key(Qt::Key_End), 100},
        {"up on an inverted knob goes toward Max", 100, 20, 50, key(Qt::Key_Up), 49},
        {"up from outside the range comes back into it", 0, 50, 90, key(Qt::Key_Up), 50},
        {"one wheel notch", 0, 126, 40, wheel(120), 41},
        {"two notches down", 0, 126, 40, wheel(-240), 38},
        {"half a notch does nothing yet", 0, 126, 40, wheel(60), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setters take quint8, so each case's values are cast; all stay under 256.
        knob->setMin(quint8(c.min));
        knob->setMax(quint8(c.max));
        knob->setPosition(quint8(c.from));
        seen.clear();
        c.act(knob.get());
        EXPECT_EQ(knob->Position(), c.expected);
        // Cases whose value stays put, such as the half notch, are not checked for events.
        if (c.expected != c.from) {
            EXPECT_EQ(seen, std::vector<int>{c.expected});
        }
    }
}

// Tab reaches the knob and its indicator shows the focus; a click leaves the
// focus where it was, so the mouse's look is unchanged.
TEST_F(KnobTest, TheFocusIsShownAndOnlyTabTakesIt)
{
    QWidget window;
    QWidget before(&window);
    before.setFocusPolicy(Qt::StrongFocus);
    knob->setParent(&window);
    knob->move(20, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before.setFocus();

    // A mouse click does not move focus onto the knob.
    QTest::mouseClick(knob.get(), Qt::LeftButton, {}, QPoint(9, 2));
    EXPECT_FALSE(knob->hasFocus());
    EXPECT_EQ(knob->indicatorColour(), White);

    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(knob->hasFocus());
    EXPECT_EQ(knob->indicatorColour(), Aqua);
    // A key press while focused keeps the aqua indicator.
    QTest::keyClick(knob.get(), Qt::Key_Down);
    EXPECT_EQ(knob->indicatorColour(), Aqua);
    before.setFocus();
    EXPECT_EQ(knob->indicatorColour(), White);
    // Detaching before the local window is destroyed leaves the knob to the fixture's unique_ptr
    // alone; otherwise the window would also delete it as its child.
    knob->setParent(nullptr);
}
