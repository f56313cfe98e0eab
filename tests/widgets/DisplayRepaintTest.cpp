// The fader and the LCD keep their pictures and repaint only what changed.
// What the window shows after a run of changes must be exactly what a full
// repaint of the final state shows: no cap left behind, no stale digits.
#include "TQXEdit.h"
#include "TQXSlider.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// A window with a patterned background holding the fader and its LCD, plus a second slider that
// only exists to take focus.
struct Panel
{
    Panel()
    {
        window.resize(120, 220);
        // A patterned background shows a cap's missing erase.
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setBrush(QPalette::Window, QBrush(Qt::darkCyan, Qt::Dense4Pattern));
        window.setPalette(pal);
        fader = new TQXSlider(&window);
        fader->setGeometry(10, 30, 31, 176);
        fader->setRange(0, 127);
        fader->setCurrentValue(100);
        lcd = new TQXEdit(&window);
        lcd->setGeometry(10, 5, 30, 17);
        lcd->setString_(QStringLiteral("100"));
        other = new TQXSlider(&window);
        other->setGeometry(60, 30, 31, 176);
        window.show();
        // Grabs of a window that is not exposed would be empty, so every comparison depends on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // What the window system was last given.
    QImage shown()
    {
        QApplication::processEvents();
        // Pending partial repaints are processed first, so the grab reflects every update
        // requested so far.
        return window.screen()->grabWindow(window.winId()).toImage();
    }

    QWidget window;
    TQXSlider* fader = nullptr;
    TQXEdit* lcd = nullptr;
    TQXSlider* other = nullptr;
};

struct Steps
{
    const char* name;
    std::function<void(Panel&)> step;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const Steps& steps, std::ostream* os)
{
    *os << steps.name;
}

class DisplayRepaint : public ::testing::TestWithParam<Steps>
{
};

TEST_P(DisplayRepaint, LeavesWhatAFullRepaintShows)
{
    Panel panel;
    panel.shown();
    // Each change is shown before the next, as during a drag.
    for (int i = 0; i < 3; ++i) {
        GetParam().step(panel);
        panel.shown();
    }
    const QImage partial = panel.shown();
    // repaint() redraws the whole window at once; any difference from `partial` is stale paint
    // left by a partial update.
    panel.window.repaint();
    const QImage full = panel.shown();
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(partial, full);
}

void moveBy(Panel& p, int delta)
{
    // Keeps the LCD text in step with the fader, as the window does during a drag.
    p.fader->setValue(p.fader->value() + delta);
    p.lcd->setString_(QString::number(p.fader->value()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DisplayRepaint,
    ::testing::Values(Steps{"SmallStepsDown", [](Panel& p) { moveBy(p, -1); }},
                      Steps{"JumpsAcrossTheTravel",
                            [](Panel& p) { moveBy(p, p.fader->value() > 60 ? -90 : 90); }},
                      Steps{"ProgramWrites",
                            [](Panel& p) { p.fader->setCurrentValue(p.fader->value() - 37); }},
                      Steps{"RangeNarrows",
                            [](Panel& p) {
                                // Lowers the maximum 127 → 97 → 67 → 37 while the value steps down
                                // by 5.
                                p.fader->setMaximumValue(p.fader->maximum() - 30);
                                moveBy(p, -5);
                            }},
                      Steps{"FocusMoves",
                            [](Panel& p) {
                                (p.fader->hasFocus() ? p.other : p.fader)->setFocus();
                                moveBy(p, 7);
                            }},
                      Steps{"TextShortens",
                            [](Panel& p) {
                                // The text alternates "100" → "1" → "127" → "1", leaving wider old
                                // digits to be erased.
                                p.lcd->setString_(p.lcd->String_().size() > 1
                                                      ? p.lcd->String_().left(1)
                                                      : QStringLiteral("127"));
                            }},
                      Steps{"Resized",
                            [](Panel& p) {
                                // The fader loses 20 px of height and the LCD gains 6 px of width
                                // on each step.
                                p.fader->resize(31, p.fader->height() - 20);
                                p.lcd->resize(p.lcd->width() + 6, 17);
                                moveBy(p, 3);
                            }}),
    [](const ::testing::TestParamInfo<Steps>& info) { return std::string(info.param.name); });

} // namespace
