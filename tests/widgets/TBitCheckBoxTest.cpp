/*
 * Drives TBitCheckBox through its defaults, its click cycle of states, and its keyboard,
 * accelerator and accessibility paths. It also checks the rules by which the box splits a glyph
 * strip into cells and chooses one to show. The BoxTest fixture builds a fresh box for each test
 * and records the State() seen by each OnClick. That lets each test check both which inputs count
 * as clicks and the order of states they produce. Picture checks go through logicalPixel so
 * double-density strips compare in logical coordinates.
 */
#include "TBitCheckBox.h"

#include "WidgetTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Lit and Dark fill the cells the tests tell apart; Dim fills everything else.
const QColor Lit(0xe5, 0x48, 0x3b);
const QColor Dark(0x22, 0x22, 0x22);
const QColor Dim(0x11, 0x11, 0x11);

// A glyph strip with one cell per colour. Its bottom row is Dim, so the
// bottom-left pixel names Dim as the transparent colour.
QImage glyphStrip(const std::vector<QColor>& cells, QSize cell = QSize(16, 16))
{
    // The whole strip starts Dim, and each cell is painted only down to the row above the last, so
    // the bottom row stays Dim under every cell.
    QImage image = solidImage(QSize(cell.width() * int(cells.size()), cell.height()), Dim);
    for (size_t i = 0; i < cells.size(); ++i)
        for (int y = 0; y + 1 < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                image.setPixelColor(int(i) * cell.width() + x, y, cells[i]);
    return image;
}

class BoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        box = std::make_unique<TBitCheckBox>();
        // Each OnClick records the state the box reports when the signal fires, so tests see the
        // state after each click, in order.
        QObject::connect(box.get(), &TBitCheckBox::OnClick, [this](TBitCheckBox* sender) {
            EXPECT_EQ(sender, box.get());
            clicks.push_back(sender->State());
        });
    }

    std::unique_ptr<TBitCheckBox> box;
    std::vector<Qt::CheckState> clicks;
};
} // namespace

TEST_F(BoxTest, CreatedWithDefaults)
{
    EXPECT_EQ(box->size(), QSize(97, 17));
    EXPECT_EQ(box->State(), Qt::Unchecked);
    EXPECT_FALSE(box->AllowGrayed());
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(box->CheckedNumGlyphs(), 1);
    EXPECT_EQ(box->UncheckedNumGlyphs(), 1);
    EXPECT_EQ(box->GrayedNumGlyphs(), 1);
    EXPECT_FALSE(box->CheckedGlyph().isNull());
    EXPECT_NE(box->CheckedGlyph(), box->UncheckedGlyph());
    // Until a caption is set, Caption() follows the object name; once one is set, renaming the box
    // no longer changes it.
    box->setObjectName(QStringLiteral("MuteBtn4"));
    EXPECT_EQ(box->Caption(), QStringLiteral("MuteBtn4"));
    box->setCaption(QStringLiteral("&Mute"));
    box->setObjectName(QStringLiteral("Other"));
    EXPECT_EQ(box->Caption(), QStringLiteral("&Mute"));
}

TEST_F(BoxTest, ClicksWalkTheStates)
{
    struct Case
    {
        bool allowGrayed;
        std::vector<Qt::CheckState> states;
    };
    // The same box serves both rows. The grayed cycle ends at Unchecked, where it began, so the
    // second row also starts from Unchecked.
    const Case cases[] = {
        {true, {Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked}},
        {false, {Qt::Checked, Qt::Unchecked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowGrayed);
        clicks.clear();
        box->setAllowGrayed(c.allowGrayed);
        for (size_t i = 0; i < c.states.size(); ++i)
            QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_EQ(clicks, c.states);
    }
}

TEST_F(BoxTest, ReleaseOutsideIsNoClick)
{
    QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(5, 8));
    // x 150 lies beyond the default 97-pixel width, so this release is outside the box. The
    // right-button click that follows is ignored as well.
    QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(150, 8));
    QTest::mouseClick(box.get(), Qt::RightButton, {}, QPoint(5, 8));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(box->State(), Qt::Unchecked);
}

TEST_F(BoxTest, SpaceTogglesAndRaisesOnClick)
{
    QTest::keyClick(box.get(), Qt::Key_Space);
    EXPECT_EQ(clicks, std::vector<Qt::CheckState>{Qt::Checked});
    // Holding the key down does not repeat the click.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    // The event above has its auto-repeat flag set, and sending it adds no click.
    QCoreApplication::sendEvent(box.get(), &repeat);
    EXPECT_EQ(clicks.size(), 1u);
    QTest::keyClick(box.get(), Qt::Key_Space);
    EXPECT_EQ(box->State(), Qt::Unchecked);
}

TEST_F(BoxTest, StateFromCodeRaisesNoClick)
{
    // setState and setChecked change the state with no OnClick, and Checked() is true only for
    // Qt::Checked, not the partial state.
    box->setState(Qt::Checked);
    EXPECT_TRUE(box->Checked());
    box->setChecked(false);
    EXPECT_EQ(box->State(), Qt::Unchecked);
    box->setState(Qt::PartiallyChecked);
    EXPECT_FALSE(box->Checked());
    box->setChecked(true);
    EXPECT_EQ(box->State(), Qt::Checked);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(BoxTest, CellCountFollowsThePicturesShape)
{
    // The counts stay within 1..2, and a strip made of whole squares sets the count. 64 x 16 is
    // four squares yet gives 2, and 48 x 16 gives 2. 33 x 14 leaves the earlier 2, and setting 7
    // or 0 gives 2 or 1.
    box->setCheckedGlyph(solidImage(QSize(64, 16), Lit));
    EXPECT_EQ(box->CheckedNumGlyphs(), 2);
    box->setUncheckedNumGlyphs(2);
    box->setUncheckedGlyph(solidImage(QSize(33, 14), Lit));
    EXPECT_EQ(box->UncheckedNumGlyphs(), 2); // not a whole number of squares: kept
    box->setGrayedGlyph(solidImage(QSize(48, 16), Lit));
    EXPECT_EQ(box->GrayedNumGlyphs(), 2); // asks for 3
    box->setGrayedNumGlyphs(7);
    EXPECT_EQ(box->GrayedNumGlyphs(), 2);
    box->setGrayedNumGlyphs(0);
    EXPECT_EQ(box->GrayedNumGlyphs(), 1);
    // No picture brings back the default one.
    box->setCheckedGlyph(QImage());
    EXPECT_FALSE(box->CheckedGlyph().isNull());
    // The count falls back to 1 along with the default picture.
    EXPECT_EQ(box->CheckedNumGlyphs(), 1);
}

TEST_F(BoxTest, DisabledShowsTheSecondCellWhenThereIsOne)
{
    box->setUncheckedGlyph(glyphStrip({Lit, Dark}));
    EXPECT_EQ(box->UncheckedNumGlyphs(), 2);
    EXPECT_EQ(logicalPixel(box->shownCell(), QPoint(4, 4)), Lit);
    box->setEnabled(false);
    EXPECT_EQ(logicalPixel(box->shownCell(), QPoint(4, 4)), Dark);
    // One cell: the same picture as when enabled.
    box->setUncheckedGlyph(glyphStrip({Lit}));
    EXPECT_EQ(box->UncheckedNumGlyphs(), 1);
    EXPECT_EQ(logicalPixel(box->shownCell(), QPoint(4, 4)), Lit);
    // 32 x 12 is no whole number of squares: the count stays 1, the whole
    // strip is the cell.
    box->setUncheckedGlyph(glyphStrip({Dark, Lit}, QSize(16, 12)));
    EXPECT_EQ(box->UncheckedNumGlyphs(), 1);
    EXPECT_EQ(box->shownCell().size(), QSize(32, 12));
}

TEST_F(BoxTest, DoubleDensityStripKeepsItsLogicalCells)
{
    // At ratio 2 this is 32 x 12 logical, not a whole number of squares, so the count of 2 is set
    // explicitly after the picture.
    QImage strip = glyphStrip({Lit, Dark}, QSize(32, 24)); // 64 x 24 device pixels
    strip.setDevicePixelRatio(2.0);
    box->setCheckedGlyph(strip);
    box->setCheckedNumGlyphs(2);
    box->setState(Qt::Checked);
    box->resize(16, 12);
    EXPECT_EQ(box->pictureRect(), QRect(0, 0, 16, 12));
    const QImage cell = box->shownCell();
    // One cell is 16 x 12 logical, returned as 32 x 24 device pixels. Logical (15, 5) is the last
    // column of the first cell: Lit when enabled, and Dark from the second cell when disabled.
    EXPECT_EQ(cell.size(), QSize(32, 24));
    EXPECT_EQ(logicalPixel(cell, QPoint(15, 5)), Lit);
    box->setEnabled(false);
    EXPECT_EQ(logicalPixel(box->shownCell(), QPoint(15, 5)), Dark);
}

TEST_F(BoxTest, TransparentColourIsReplacedByColor)
{
    QImage glyph = solidImage(QSize(16, 16), Dim); // bottom-left names the key colour
    glyph.setPixelColor(4, 4, Lit);
    box->setCheckedGlyph(glyph);
    box->setState(Qt::Checked);
    box->setColor(QColor(0x00, 0x00, 0x80));
    const QImage cell = box->shownCell();
    EXPECT_EQ(logicalPixel(cell, QPoint(4, 4)), Lit);
    // (9, 9) was Dim, the transparent colour, so it now shows the box's Color.
    EXPECT_EQ(logicalPixel(cell, QPoint(9, 9)), QColor(0x00, 0x00, 0x80));
    // Drawn where the layout says.
    box->resize(97, 20);
    // The 16-high picture is centred in 20 rows: (20 - 16) / 2 = 2.
    EXPECT_EQ(box->pictureRect(), QRect(0, 2, 16, 16));
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(logicalPixel(shown, QPoint(4, 6)), Lit);
    // In the grab, (4, 6) is glyph pixel (4, 4) moved down by 2. Row 0 lies above the picture yet
    // is also navy, so the area around the picture is painted in Color too.
    EXPECT_EQ(logicalPixel(shown, QPoint(9, 0)), QColor(0x00, 0x00, 0x80));
}

TEST_F(BoxTest, CaptionOutsideTheControlIsNotDrawn)
{
    box->setCheckedGlyph(solidImage(QSize(32, 12), Dark));
    box->setUncheckedGlyph(solidImage(QSize(32, 12), Dark));
    box->setCaption(QStringLiteral("MuteBtn0"));
    box->resize(32, 12);
    // At 32 x 12 the picture fills the box and leaves no room for the caption.
    EXPECT_TRUE(box->captionRect().isEmpty());
    box->resize(97, 17);
    EXPECT_EQ(box->captionRect().left(), 36);
    box->setAlignment(Qt::AlignLeft);
    // With a left-aligned caption, the 32-wide picture moves to the right edge: 97 - 32 = 65.
    EXPECT_EQ(box->captionRect().left(), 1);
    EXPECT_EQ(box->pictureRect().left(), 97 - 32);
}

TEST_F(BoxTest, ClickTakesTheFocus)
{
    box->show();
    QApplication::setActiveWindow(box.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
    box->clearFocus();
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(BoxTest, AcceleratorFocusesClicksAndRaisesOnClick)
{
    box->setCaption(QStringLiteral("&Mute"));
    box->show();
    QApplication::setActiveWindow(box.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
    // Alt with the letter after & in the caption must focus the box at once, while the click
    // itself comes only later, hence the wait below.
    QTest::keyClick(box.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(box->hasFocus());
    // The key shows the button pressed for a moment, then clicks.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !clicks.empty(); }));
    EXPECT_EQ(clicks, std::vector<Qt::CheckState>{Qt::Checked});
    box->setEnabled(false);
    QTest::keyClick(box.get(), Qt::Key_M, Qt::AltModifier);
    // Disabled, the accelerator neither clicks nor changes the state.
    EXPECT_EQ(box->State(), Qt::Checked);
}

TEST_F(BoxTest, AccessibleAsACheckBoxThatCanBePressed)
{
    box->setAccessibleName(QStringLiteral("Mute 3"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Mute 3"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    box->setState(Qt::PartiallyChecked);
    EXPECT_TRUE(iface->state().checkStateMixed);
    box->setState(Qt::Unchecked);

    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action clicks just as the mouse does, moving Unchecked to Checked and raising
    // OnClick.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(iface->state().checked);
    EXPECT_EQ(clicks, std::vector<Qt::CheckState>{Qt::Checked});

    box->setEnabled(false);
    // A disabled box ignores the press action.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 1u);
}
