/*
 * Tests the oscillator settings box on its own, without the console. The fixture builds a box for
 * strip index 5 with opening settings {interval, controller, min, max} and a callback that records
 * every settings change. The box is shown and exposed before each test so that focus and key
 * events reach it. The tests cover the opening values, when the bar and the spin edits apply, what
 * closing applies, and the box's placement.
 */
#include "TOscBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct RecordingTarget
{
    std::vector<OscSettings> calls;
    // Returns default settings when nothing has been applied yet.
    OscSettings last() const { return calls.empty() ? OscSettings{} : calls.back(); }
};

struct OscBoxFixture : testing::Test
{
    RecordingTarget target;
    const OscSettings opening{244, 1, 10, 100};
    TOscBox box{nullptr, 5, opening, [this](const OscSettings& s) { target.calls.push_back(s); }};

    void SetUp() override
    {
        box.show();
        // Key clicks and focus changes need a window that is actually exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    void type(QSpinBox* spin, const QString& text)
    {
        // Selecting all first makes the typed text replace the value instead of adding to it.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }
};

TEST_F(OscBoxFixture, OpensWithTheStripsValues)
{
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Oscillator Settings"));
    EXPECT_EQ(box.size(), QSize(405, 89));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Oscillator Intervall:"));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("244"));
    EXPECT_EQ(box.TrackBar1->minimum(), 0);
    EXPECT_EQ(box.TrackBar1->maximum(), 500);
    EXPECT_EQ(box.TrackBar1->tickInterval(), 10);
    EXPECT_EQ(box.shown(), opening);
    EXPECT_TRUE(target.calls.empty());
    for (QSpinBox* spin : {box.SpinEdit1, box.SpinEdit2, box.SpinEdit3}) {
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 126);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{box.TrackBar1, box.SpinEdit1, box.SpinEdit2,
                                                      box.SpinEdit3})
        EXPECT_TRUE(w->accessibleName().endsWith(QStringLiteral("of strip 6")))
            << w->accessibleName().toStdString();
}

// The interval applies as the bar moves; a typed spin value only when the
// field is left, so moving the bar meanwhile carries the old one.
TEST_F(OscBoxFixture, TheBarAppliesAtOnceASpinEditWhenLeft)
{
    box.TrackBar1->setFocus();
    // Right moves the bar by 1, from 244 to 245, and applies at once.
    QTest::keyClick(box.TrackBar1, Qt::Key_Right);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.last(), (OscSettings{245, 1, 10, 100}));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("245"));

    type(box.SpinEdit1, QStringLiteral("74"));
    // PageUp adds 10, giving 255. The 74 typed into SpinEdit1 is still unapplied.
    QTest::keyClick(box.TrackBar1, Qt::Key_PageUp);
    EXPECT_EQ(target.last(), (OscSettings{255, 1, 10, 100}));

    box.TrackBar1->setFocus(); // leaves the spin edit
    EXPECT_EQ(target.last(), (OscSettings{255, 74, 10, 100}));

    type(box.SpinEdit3, QStringLiteral("5"));
    // Return applies a spin edit without leaving it.
    QTest::keyClick(box.SpinEdit3, Qt::Key_Return);
    EXPECT_EQ(target.last(), (OscSettings{255, 74, 10, 5}));
}

TEST_F(OscBoxFixture, ClosingAppliesAllFourAsShown)
{
    type(box.SpinEdit2, QStringLiteral("33"));
    box.TrackBar1->setValue(0);
    // Only "20" fits: with 200 above the maximum of 126, the controller becomes 20.
    type(box.SpinEdit1, QStringLiteral("200")); // the third digit is refused: above 126
    box.close();
    EXPECT_FALSE(box.isVisible());
    // Closing applies all four values as shown: interval 0, controller 20, min 33 and the
    // unchanged max of 100.
    EXPECT_EQ(target.last(), (OscSettings{0, 20, 33, 100}));
}

struct PlacementCase
{
    QPoint origin;
    int strip;
    QPoint expected;
};

class OscBoxPlacement : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(OscBoxPlacement, BelowTheStripsOscillatorButton)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(TOscBox::position(c.origin, c.strip), c.expected);
}

// The box goes at origin + (15 + 40 * strip, 92). For strip 15 from (200, 20), that is (200 + 15 +
// 600, 20 + 92) = (815, 112).
INSTANTIATE_TEST_SUITE_P(Cases, OscBoxPlacement,
                         testing::Values(PlacementCase{{0, 0}, 0, {15, 92}},
                                         PlacementCase{{200, 20}, 0, {215, 112}},
                                         PlacementCase{{200, 20}, 15, {815, 112}}));

} // namespace
