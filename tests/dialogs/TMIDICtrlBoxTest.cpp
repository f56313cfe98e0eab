/*
 * Checks the MIDI controller reference: a modal, always-on-top window whose tree holds one
 * expanded root and twenty controller entries. Selecting a node shows its description in a
 * read-only box. Nodes lists captions and descriptions in tree order, so one position indexes both
 * it and nodeAt. Placement is checked through the Help command against a real window's frame, and
 * through the static placement helper.
 */
#include "TMIDICtrlBox.h"

#include "HelpCommands.h"
#include "LcdFonts.h"
#include "QtPrinters.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// One tree row: the caption it shows and the text the description box must hold once the row is
// current.
struct Node
{
    const char* caption;
    const char* description; // empty: the box is cleared
};

// The tree, top to bottom: the root, then its 20 entries.
const Node Nodes[] = {
    {"MIDI Controller", "Midi Controller Descriptions"},
    {"0 - Bank Select", "Selects the Variation"},
    {"1 - Modulation Wheel", "The Depth of a Vibration effect"},
    {"5 - Portamento Time", "Time for sliding to the next Note"},
    {"6 - Data Entry", "Used as a special NRPN data input controller"},
    {"7 - Volume", "Main Volume of the midi channel"},
    {"10 - Panning", "Panorama of the midi channel"},
    {"11 - Expression", "Expression"},
    {"64 - Sustain", "How long a note sustains"},
    {"65 - Portamento", "Portamento depth"},
    {"66 - Susteno", "Susteno"},
    {"67 - Soft Pedal", "Soft Pedal"},
    {"71 - Filter Resonance", "Resonance of the Filter"},
    {"74 - Filter Cutoff", "Cutoff frequency of the Filter"},
    {"80 - Reverb Program",
     "Reverb prog: 0: room1 1:room2 2:room3 3:hall1 4:hall2 5:plate 6:dly 7:stereo dly"},
    {"81 - Chorus Program", "Chorus prog: 0: chorus1 1:chorus2 2:chorus3 3:chorus4 4:feedback "
                            "5:flanger 6:short dly 7:feedback dly"},
    {"91 - Reverb Send", "Reverb send level"},
    {"93 - Chorus Send", "Chorus send level"},
    {"94 - Panning - Out1 - Out 2", "Pan between out1 and out2"},
    {"120 - All Sounds off", ""},
    {"127 - Poly on", "Poly on"},
};
} // namespace

TEST(TMIDICtrlBox, TheTreeHoldsTheRootAndItsTwentyEntries)
{
    TMIDICtrlBox box;
    EXPECT_EQ(box.windowTitle(), "MIDI Controller");
    EXPECT_EQ(box.size(), QSize(566, 587));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(box.isModal());
    EXPECT_EQ(box.TreeView1->indentation(), 19);
    EXPECT_EQ(box.Label1->text(), "Description");
    // It opens on the root with its description.
    EXPECT_EQ(box.TreeView1->currentItem(), box.nodeAt(0));
    EXPECT_EQ(box.Edit1->toPlainText(), "Midi Controller Descriptions");
    EXPECT_TRUE(box.Edit1->isReadOnly());
    EXPECT_FALSE(box.TreeView1->accessibleName().isEmpty());
    EXPECT_FALSE(box.Edit1->accessibleName().isEmpty());

    ASSERT_EQ(box.TreeView1->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = box.TreeView1->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 20);
    EXPECT_TRUE(root->isExpanded());
    for (int position = 0; position < 21; ++position) {
        const QTreeWidgetItem* node = position == 0 ? root : root->child(position - 1);
        EXPECT_EQ(node->text(0), Nodes[position].caption) << position;
        // Only the root has children: 20 at position 0 and none elsewhere.
        EXPECT_EQ(node->childCount(), 0 + (position == 0 ? 20 : 0));
    }
}

TEST(TMIDICtrlBox, EachNodeShowsItsDescriptionAndOneWithoutClearsTheBox)
{
    TMIDICtrlBox box;
    for (int position = 0; position < 21; ++position) {
        // Come from another node with a full box, so a node that leaves the
        // box alone shows up.
        box.TreeView1->setCurrentItem(box.nodeAt((position + 1) % 21));
        box.Edit1->setPlainText("previous controller");
        box.TreeView1->setCurrentItem(box.nodeAt(position));
        // "120 - All Sounds off" has an empty description, so selecting it must clear the text
        // left in the box.
        EXPECT_EQ(box.Edit1->toPlainText(), Nodes[position].description) << Nodes[position].caption;
    }
}

TEST(TMIDICtrlBox, KeyboardNavigationShowsTheDescription)
{
    TMIDICtrlBox box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.TreeView1->setFocus();
    box.TreeView1->setCurrentItem(box.nodeAt(0));
    EXPECT_EQ(box.Edit1->toPlainText(), "Midi Controller Descriptions");
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box.TreeView1, Qt::Key_Down);
    EXPECT_EQ(box.TreeView1->currentItem()->text(0), "7 - Volume");
    EXPECT_EQ(box.Edit1->toPlainText(), "Main Volume of the midi channel");
    // End jumps to the last entry, "127 - Poly on". The following Up reaches "120 - All Sounds
    // off", whose empty description clears the box.
    QTest::keyClick(box.TreeView1, Qt::Key_End);
    EXPECT_EQ(box.Edit1->toPlainText(), "Poly on");
    QTest::keyClick(box.TreeView1, Qt::Key_Up);
    EXPECT_EQ(box.TreeView1->currentItem()->text(0), "120 - All Sounds off");
    EXPECT_EQ(box.Edit1->toPlainText(), "");
}

TEST(TMIDICtrlBox, DescriptionsUseAFaceWithLetters)
{
    TMIDICtrlBox box;
    // Neither the tree nor the description box may use the numeric LCD face, since the text is
    // mostly letters.
    for (QWidget* w : {static_cast<QWidget*>(box.TreeView1), static_cast<QWidget*>(box.Edit1)})
        EXPECT_NE(w->font().family(), LcdFonts::numericFamily()) << w->objectName().toStdString();
}

TEST(TMIDICtrlBox, OpensAgainstTheMainWindowsRightAndTopEdges)
{
    struct Case
    {
        QPoint mainAt;
        QSize mainSize;
    };
    const Case cases[] = {
        {QPoint(200, 20), QSize(800, 600)},
        {QPoint(37, 150), QSize(900, 640)},
        {QPoint(-120, 5), QSize(700, 500)}, // partly off the screen
    };
    QWidget main;
    HelpCommands help(&main);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainAt.x() << "," << c.mainAt.y());
        main.resize(c.mainSize);
        main.move(c.mainAt);
        main.show();
        // The Help command returns the box it opened, so the QPointer can watch it being deleted.
        QPointer<TMIDICtrlBox> box = help.MIDIController1Click();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        const QRect mainFrame = main.frameGeometry();
        const QRect frame = box->frameGeometry();
        EXPECT_EQ(frame.left() + frame.width(), mainFrame.left() + mainFrame.width());
        EXPECT_EQ(frame.top(), mainFrame.top());
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(box); // closed means gone
    }
    // The right edges line up, so x = 200 + 800 - 566 = 434, and the top stays at 20.
    EXPECT_EQ(TMIDICtrlBox::placement(QRect(200, 20, 800, 600), QSize(566, 587)), QPoint(434, 20));
}
