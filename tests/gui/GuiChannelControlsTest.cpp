#include "GuiSession.h"
#include "WireBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real program under a real X server, driven by the real pointer and
// keyboard, sending to a real JACK client: what each gesture puts on the
// wire, byte for byte.
namespace {

// What arrived after the first `from` messages.
Messages since(const Messages& all, std::size_t from)
{
    return Messages(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
}

// Knob k's centre in panel coordinates.
QPoint knobCentre(int k)
{
    static constexpr int rowTops[] = {193, 156, 118, 80};
    return QPoint(23 + 40 * (k % 16) + 9, rowTops[k / 16] + 9);
}

} // namespace

TEST(GuiChannelControls, KeysKnobAndMuteSendExactlyTheirMessages)
{
    GuiSession session;
    ASSERT_TRUE(session.start()) << session.error().toStdString();
    // Start-up sends nothing.
    EXPECT_TRUE(session.settle(300).empty());

    // F12: five controller resets on every raw channel.
    ASSERT_TRUE(session.key("F12")) << session.error().toStdString();
    Messages reset;
    for (int c = 0; c < 16; ++c)
        for (const auto& m : {cc(c, 99, 127), cc(c, 98, 127), cc(c, 121, 0), cc(c, 64, 0), cc(c, 123, 0)})
            reset.push_back(m);
    session.waitForMessages(reset.size());
    Messages seen = session.settle();
    EXPECT_EQ(seen, reset) << hex(seen);

    // Insert: the full refresh of the defaults. Every knob twice in knob
    // order, every fader, every pan (no pan moves, so each once).
    std::size_t before = seen.size();
    ASSERT_TRUE(session.key("Insert")) << session.error().toStdString();
    static constexpr int rowControllers[] = {74, 71, 91, 93};
    Messages refresh;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 64; ++k)
            refresh.push_back(cc(k % 16, rowControllers[k / 16], 0));
    for (int s = 0; s < 16; ++s)
        refresh.push_back(cc(s, 7, 0));
    for (int s = 0; s < 16; ++s)
        refresh.push_back(cc(s, 10, 63));
    session.waitForMessages(before + refresh.size());
    seen = session.settle();
    EXPECT_EQ(since(seen, before), refresh) << hex(since(seen, before));

    // Knob 37 (strip 6, row 3) turned from about 9 o'clock up to 12 o'clock:
    // every report sends controller 91 on channel 6, rising; the release
    // repeats the last.
    before = seen.size();
    const QPoint centre = knobCentre(37);
    ASSERT_TRUE(session.drag(centre + QPoint(-8, 0), centre + QPoint(0, -30))) << session.error().toStdString();
    seen = session.settle();
    const Messages turned = since(seen, before);
    SCOPED_TRACE(hex(turned));
    ASSERT_GE(turned.size(), 3u);
    for (const auto& m : turned) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[0], 0xB5);
        EXPECT_EQ(m[1], 91);
    }
    for (std::size_t i = 1; i < turned.size(); ++i)
        EXPECT_GE(turned[i][2], turned[i - 1][2]);
    EXPECT_LT(turned.front()[2], 40);
    EXPECT_EQ(turned.back(), cc(5, 91, 63)); // 12 o'clock
    EXPECT_EQ(turned[turned.size() - 2], turned.back());

    // A click on strip 3's mute button: one message, its fader's controller
    // with 0.
    before = seen.size();
    const QPoint mute3(15 + 40 * 2 + 16, 290 + 6);
    ASSERT_TRUE(session.click(mute3)) << session.error().toStdString();
    seen = session.settle();
    EXPECT_EQ(since(seen, before), (Messages{cc(2, 7, 0)})) << hex(since(seen, before));
    EXPECT_EQ(session.dropped(), 0);
}
