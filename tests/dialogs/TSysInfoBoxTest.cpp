/*
 * Checks the system information dialog against card drivers installed in a CardDriverHost. For
 * each case the host gets no driver, a NullCardDriver, or an EmulatedCardDriver with fixed
 * answers. The box is built on the host, and lines() reads its four information labels. Whatever
 * driver is present, the box must have closed it again by the end of its constructor, which shows
 * as an open count of zero.
 */
#include "TSysInfoBox.h"

#include "CardDriverHost.h"
#include "EmulatedCardDriver.h"
#include "NullCardDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Collects the four information labels in display order so they can be compared as a single array.
std::array<QString, 4> lines(const TSysInfoBox& box)
{
    return {box.Label7->text(), box.Label8->text(), box.Label9->text(), box.Label10->text()};
}

TEST(SysInfoBox, ShowsWhatTheDriverReports)
{
    enum class Driver { Missing, None, Emulated };
    struct Case
    {
        const char* what;
        Driver driver;
        EmulatedCardDriver::Answers answers;
        std::array<QString, 4> expected;
    };
    // A missing driver, the none driver and the first emulated answer set all give the same
    // not-found text followed by three empty lines.
    const Case cases[] = {
        {"no driver", Driver::Missing, {}, {"No ZPK64 Soundcard found.", "", "", ""}},
        {"the none driver", Driver::None, {}, {"No ZPK64 Soundcard found.", "", "", ""}},
        {"a driver without a card",
         Driver::Emulated,
         {0x5A01, 0x0400, 0x02050000, 1, 0},
         {"No ZPK64 Soundcard found.", "", "", ""}},
        {"a firmware but no active card",
         Driver::Emulated,
         {0x5A01, 0x7777'0400, 0x0205'1111, 0, 0x010A},
         {"ZPK Drv Version: 2.5", "ZPK Firmware: 1.10", "ZPK Vxd Version: 4.0", "Active Cards: 0"}},
        {"two cards",
         Driver::Emulated,
         {0x5A01, 0x0312, 0x0A000000, 2, 0xFFFF},
         {"ZPK Drv Version: 10.0", "ZPK Firmware: 255.255", "ZPK Vxd Version: 3.18",
          "Active Cards: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardDriverHost host;
        if (c.driver == Driver::None)
            host.install(CardDriverName, std::make_unique<NullCardDriver>());
        if (c.driver == Driver::Emulated) {
            auto card = std::make_unique<EmulatedCardDriver>();
            card->answers = c.answers;
            host.install(CardDriverName, std::move(card));
        }
        // The box is built const and never shown, so all of its text must be filled in by the
        // constructor.
        const TSysInfoBox box(host);
        EXPECT_EQ(lines(box), c.expected);
        EXPECT_EQ(host.openCount(), 0) << "the driver is closed again";
    }
}

TEST(SysInfoBox, OneTabOneGroupAndTwoClosingButtons)
{
    // Both buttons close the dialog, and the fixed layout is checked again on each of the two
    // runs.
    for (const char* button : {"OK", "Cancel"}) {
        SCOPED_TRACE(button);
        CardDriverHost host;
        TSysInfoBox box(host);
        EXPECT_EQ(box.windowTitle(), "System Information");
        EXPECT_EQ(box.size(), QSize(329, 283));
        ASSERT_EQ(box.PageControl1->count(), 1);
        EXPECT_EQ(box.PageControl1->tabText(0), "Soundcard");
        EXPECT_EQ(box.GroupBox1->title(), "ZPK Information");
        EXPECT_EQ(box.OKBtn->text(), "OK");
        EXPECT_EQ(box.CancelBtn->text(), "Cancel");

        box.show();
        (std::string(button) == "OK" ? box.OKBtn : box.CancelBtn)->click();
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
