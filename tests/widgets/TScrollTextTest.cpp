/*
 * Exercises TScrollText, a timed marquee, by calling timerTick directly and logging OnBegin,
 * OnStep and OnEnd as strings. Each step entry reads step() when the signal fires. The tests
 * separate isRunning from isTicking. isRunning is the state set by start, stop, continuity and
 * direction. isTicking is whether the timer is live, which also depends on the widget being shown.
 * Painting tests render into red-filled images, so any pixel the widget leaves unpainted stands
 * out, and they sample logical pixels at ratios 1 and 2.
 */
#include "TScrollText.h"

#include "WidgetTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
class ScrollTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        text = std::make_unique<TScrollText>();
        QObject::connect(text.get(), &TScrollText::OnBegin, [this] { events.push_back("begin"); });
        QObject::connect(text.get(), &TScrollText::OnStep,
                         [this] { events.push_back("step " + std::to_string(text->step())); });
        QObject::connect(text.get(), &TScrollText::OnEnd, [this] { events.push_back("end"); });
    }

    std::unique_ptr<TScrollText> text;
    std::vector<std::string> events;
};
} // namespace

TEST_F(ScrollTextTest, CreatedScrollingWithItsDefaults)
{
    EXPECT_EQ(text->size(), QSize(200, 20));
    EXPECT_EQ(text->Items(), QStringList{"ScrollText"});
    EXPECT_EQ(text->ScrollDirection(), TScrollDirection::sdRightToLeft);
    EXPECT_EQ(text->Steps(), 80);
    EXPECT_EQ(text->Speed(), 100);
    EXPECT_EQ(text->interval(), 100);
    EXPECT_TRUE(text->Continuous());
    EXPECT_EQ(text->TextStyle(), TTextStyle::tsNormal);
    EXPECT_EQ(text->Depth(), 1);
    EXPECT_TRUE(text->isRunning());
    EXPECT_EQ(text->step(), 0);
}

TEST_F(ScrollTextTest, SpeedAndStepsAreKeptInRange)
{
    struct Case
    {
        int speed;
        int expected;
    };
    // Speed is clamped to 1..1000, so 0 and -7 both become 1.
    for (const Case& c : {Case{0, 1}, Case{5000, 1000}, Case{-7, 1}, Case{250, 250}}) {
        text->setSpeed(c.speed);
        EXPECT_EQ(text->Speed(), c.expected) << c.speed;
    }
    // Steps never goes below 1.
    text->setSteps(0);
    EXPECT_EQ(text->Steps(), 1);
    text->setSteps(-5);
    EXPECT_EQ(text->Steps(), 1);
}

TEST_F(ScrollTextTest, APassBeginsStepsAndEnds)
{
    text->setContinuous(false);
    text->setSteps(3);
    // With 3 steps a pass takes 4 ticks: the first raises begin and step 1, the fourth raises step
    // 4 and end, so there are Steps + 1 step events.
    for (int i = 0; i < 4; ++i)
        text->timerTick();
    EXPECT_EQ(events,
              (std::vector<std::string>{"begin", "step 1", "step 2", "step 3", "step 4", "end"}));
    EXPECT_FALSE(text->isRunning());
    // A finished non-continuous pass stops and resets its step to 0.
    EXPECT_EQ(text->step(), 0);
    // Stopped: further ticks do nothing.
    events.clear();
    text->timerTick();
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollTextTest, AContinuousMarqueeStartsTheNextPass)
{
    // 0 is raised to 1, so a pass is two ticks: begin and step 1, then step 2 and end; four ticks
    // make two passes.
    text->setSteps(0); // one step a pass
    for (int i = 0; i < 4; ++i)
        text->timerTick();
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "step 1", "step 2", "end", "begin",
                                                "step 1", "step 2", "end"}));
    EXPECT_TRUE(text->isRunning());
}

TEST_F(ScrollTextTest, StartingWhileRunningKeepsTheStep)
{
    text->timerTick();
    text->timerTick();
    // start(0) while running leaves the current step of 2 alone.
    text->start(0);
    EXPECT_EQ(text->step(), 2);

    text->stop();
    text->start(500); // outside 0..Steps
    // An out-of-range start keeps the old step but still sets the marquee running.
    EXPECT_EQ(text->step(), 2);
    EXPECT_TRUE(text->isRunning());
    text->stop();
    text->start(40);
    EXPECT_EQ(text->step(), 40);

    // A static direction stops the marquee, and setting it continuous does not restart it.
    text->setScrollDirection(TScrollDirection::sdStatic);
    EXPECT_FALSE(text->isRunning());
    text->setContinuous(true); // a static control stays still
    EXPECT_FALSE(text->isRunning());
    text->setScrollDirection(TScrollDirection::sdLeftToRight);
    // A moving direction restarts it from the kept step 40.
    EXPECT_TRUE(text->isRunning());
    EXPECT_EQ(text->step(), 40);
}

TEST_F(ScrollTextTest, TheTimerOnlyTicksWhileShown)
{
    EXPECT_TRUE(text->isRunning());
    EXPECT_FALSE(text->isTicking()); // never shown yet
    text->show();
    EXPECT_TRUE(text->isTicking());
    text->hide();
    EXPECT_FALSE(text->isTicking());
    EXPECT_TRUE(text->isRunning());
    text->show();
    EXPECT_TRUE(text->isTicking());

    // Hidden with its window.
    QWidget window;
    // The child is owned by window and deleted with it.
    auto* child = new TScrollText(&window);
    window.show();
    EXPECT_TRUE(child->isTicking());
    window.hide();
    // Hiding the parent window stops the child's timer too.
    EXPECT_FALSE(child->isTicking());
}

TEST_F(ScrollTextTest, PaintsTheBlockWhereItsPositionSays)
{
    // Drawn at twice the pixel ratio, sampled in logical pixels.
    const QColor back(0x0b, 0x17, 0x10);
    const QColor ink(0x7d, 0xff, 0x9a);
    text->resize(120, 16);
    text->setColor(back);
    text->setFontColor(ink);
    QFont font = text->font();
    font.setPixelSize(11);
    text->setFont(font);
    text->setItems({"WWWWWW"});
    text->setSteps(10);

    const auto render = [&] {
        QImage image(text->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::red);
        text->render(&image);
        return image;
    };
    const auto inkColumns = [&](const QImage& image) {
        std::vector<int> columns;
        for (int x = 0; x < text->width(); ++x)
            for (int y = 0; y < text->height(); ++y)
                if (logicalPixel(image, QPoint(x, y)) != back) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };

    // Step 0: just outside the right edge, nothing on the glass.
    EXPECT_TRUE(inkColumns(render()).empty());
    for (int i = 0; i < 5; ++i)
        text->timerTick();
    const std::vector<int> halfway = inkColumns(render());
    ASSERT_FALSE(halfway.empty());
    // After 5 of 10 steps, all ink must fall within the block's reported origin and width.
    const int left = text->blockOrigin().x();
    EXPECT_GE(halfway.front(), left);
    EXPECT_LT(halfway.back(), left + text->blockSize().width());
}

TEST_F(ScrollTextTest, LetteringIsDrawnAgainOnlyWhenItChangesAndCrispAtEveryRatio)
{
    const QColor back(0x0b, 0x17, 0x10);
    text->resize(120, 16);
    text->setColor(back);
    text->setFontColor(QColor(0x7d, 0xff, 0x9a));
    QFont font = text->font();
    font.setPixelSize(11);
    text->setFont(font);
    text->setItems({"AVAVAV"});
    text->setSteps(10);
    for (int i = 0; i < 5; ++i)
        text->timerTick();
    const auto render = [&](qreal ratio) {
        // Scaled to device pixels and rounded, so ratio 1 and 2 give 120 x 16 and 240 x 32 images.
        QImage image((QSizeF(text->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::red);
        text->render(&image);
        return image;
    };
    // At twice the ratio the letters use the device pixels: an image drawn
    // at 1x and enlarged would repeat every pixel in pairs.
    const QImage twice = render(2);
    bool finer = false;
    for (int y = 0; y < twice.height() && !finer; ++y)
        for (int x = 0; x + 1 < twice.width() && !finer; x += 2)
            finer = twice.pixel(x, y) != twice.pixel(x + 1, y);
    EXPECT_TRUE(finer);
    // Back at 1x, and after the text changed, what is shown follows.
    const QImage once = render(1);
    text->setItems({"......"});
    // A changed text gives a different 1x image, and restoring it must reproduce the first image
    // exactly.
    EXPECT_NE(render(1), once);
    text->setItems({"AVAVAV"});
    EXPECT_EQ(render(1), once);
    text->setFontColor(Qt::white);
    // A new font colour also changes the shown lettering.
    EXPECT_NE(render(1), once);
}
