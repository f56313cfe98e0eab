/*
 * Tests the general FX settings dialog against a mixer whose effect table has two rows, reverb and
 * chorus, of six bytes each. An emulated card driver installed in a driver host records each
 * effect parameter block it is sent. As the cases pair them, parameters 30 to 33 carry reverb
 * level, program, time and feedback, and 34 to 39 carry chorus level, program, delay, feedback,
 * rate and depth. Tables are stored through the mixer's setup, which sends nothing, so each sent
 * list comes from the dialog alone. Strip messages go to a sink that discards them.
 */
#include "TFXSettingsBox.h"

#include "CardDriverHost.h"
#include "CardEffectSink.h"
#include "MidiSink.h"
#include "Mixer.h"
#include "MixerEffectSettings.h"
#include "EmulatedCardDriver.h"
#include "TQXEdit.h"
#include "TXSpinSlider.h"
#include "UpDownControl.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Strip messages are not what these tests look at.
class NoStripOutput : public MidiSink
{
public:
    // Drops every strip message, returning an empty string.
    QString sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return {}; }
};

// One effect parameter block as the card received it. It is comparable and printable, so gtest can
// show a mismatched list element by element.
struct Sent
{
    std::uint32_t parameter;
    std::uint32_t value;
    friend bool operator==(const Sent&, const Sent&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Sent& s)
    {
        return os << "{" << s.parameter << ", " << s.value << "}";
    }
};

class FXSettingsBoxTest : public ::testing::Test
{
protected:
    // host.install returns the driver as its base type; the cast reaches the emulation's recording
    // calls. Members initialise in declaration order, so host exists before card is bound, and the
    // mixer before settings. The dialog is built only after the mixer's effect sink is set.
    FXSettingsBoxTest()
        : card(static_cast<EmulatedCardDriver&>(
              host.install(CardDriverName, std::make_unique<EmulatedCardDriver>())))
    {
        mixer.setEffectSink(&cardEffects);
        box = std::make_unique<TFXSettingsBox>(settings);
    }

    // Stores the table as a mixer file brings it: nothing is sent.
    void store(const EffectTable& bytes)
    {
        // Round-trips the whole captured setup, so only the effect bytes change.
        MixerSetup setup = mixer.captureSetup();
        setup.EffectSettings = bytes;
        mixer.applySetup(setup);
    }
    // Changes one byte and keeps the others as they are stored.
    void store(int row, int column, std::uint8_t value)
    {
        EffectTable bytes = table();
        bytes[std::size_t(row)][std::size_t(column)] = value;
        store(bytes);
    }
    const EffectTable& table() const { return mixer.effectSettings(); }

    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        // Lists the blocks the emulated card took, in order of arrival, until card.clear() empties
        // them.
        for (const EffectParameterBlock& b : card.blocks())
            out.push_back({b.parameter(), b.value()});
        return out;
    }

    int visibleBoxes() const
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TFXSettingsBox*>(w) && w->isVisible();
        return n;
    }

    CardDriverHost host;
    EmulatedCardDriver& card;
    CardEffectSink cardEffects{host};
    NoStripOutput strips;
    Mixer mixer{strips};
    MixerEffectSettings settings{mixer};
    std::unique_ptr<TFXSettingsBox> box;
};

TEST_F(FXSettingsBoxTest, OpeningSendsEveryKnobTwiceAndEveryProgramOnce)
{
    // reverb: level, program, time, feedback, spare, spare
    // chorus: level, program, delay, feedback, rate, depth
    store(EffectTable{{{10, 3, 20, 30, 99, 98}, {40, 5, 50, 60, 70, 80}}});
    box->showSettings();

    // The eight knob sends plus the ten sends make 18 blocks, which matches the 18 driver opens
    // and closes below. Programs 31 and 35 appear only in the second pass, and the spare bytes 99
    // and 98 have no parameter.
    const std::vector<Sent> expected = {
        // each knob as its position is set
        {32, 20},
        {33, 30},
        {30, 10},
        {36, 50},
        {37, 60},
        {34, 40},
        {38, 70},
        {39, 80},
        // then all ten
        {31, 3},
        {32, 20},
        {33, 30},
        {30, 10},
        {35, 5},
        {36, 50},
        {37, 60},
        {34, 40},
        {38, 70},
        {39, 80},
    };
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(card.openCount(), 18) << "one complete driver exchange per parameter";
    EXPECT_EQ(card.closeCount(), 18);
    EXPECT_EQ(host.openCount(), 0);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->EffectsDialogOpen());
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->windowTitle(), "General FX Settings");
    EXPECT_EQ(box->size(), QSize(283, 191));
    // The spare bytes are neither sent nor touched.
    EXPECT_EQ(table()[0][4], 99);
    EXPECT_EQ(table()[0][5], 98);
}

TEST_F(FXSettingsBoxTest, OneDialogAtATimeAndEachOpeningSendsAgain)
{
    box->showSettings();
    // A second showSettings on a dialog that is already shown sends nothing more: the count stays
    // at the first opening's 18.
    box->showSettings(); // the menu command again while it is shown
    EXPECT_EQ(sent().size(), 18u);
    EXPECT_EQ(visibleBoxes(), 1);

    box->close();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->EffectsDialogOpen());
    EXPECT_EQ(sent().size(), 18u) << "closing sends nothing";

    store(1, 5, 42);
    box->showSettings();
    // Reopening after a close sends the full 18 again. The last block is chorus depth (39) with
    // the newly stored 42.
    EXPECT_EQ(sent().size(), 36u);
    EXPECT_EQ(sent().back(), (Sent{39, 42}));
    EXPECT_EQ(box->ChorDepth->String_(), "42");
    EXPECT_EQ(visibleBoxes(), 1);

    // Escape closes it as the close button does.
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->EffectsDialogOpen());
}

// The dialog is a view of the table: bytes stored elsewhere while it is
// shown (a mixer file opened) are shown at once and nothing is sent; the
// next step of a knob goes on from the byte shown.
TEST_F(FXSettingsBoxTest, ATableChangedWhileShownIsShownAndNothingIsSent)
{
    store(EffectTable{{{10, 3, 20, 30, 0, 0}, {40, 5, 50, 60, 70, 80}}});
    box->showSettings();
    // Drops the blocks sent at opening, so only later sends are counted.
    card.clear();

    // Stored while the dialog is shown. Each control must follow at once, for example reverb
    // program 6 reads "Delay" and chorus program 2 reads "Chorus 3".
    store(EffectTable{{{100, 6, 21, 31, 0, 0}, {41, 2, 51, 61, 71, 81}}});
    EXPECT_TRUE(sent().empty()) << "showing is not sending";
    const struct
    {
        QWidget* control;
        TQXEdit* label;
        int position;
        const char* shown;
    } cases[] = {
        {box->UpDown1, box->RevProgram, 6, "Delay"},      {box->XSpinSlider2, box->RevTime, 21, "21"},
        {box->XSpinSlider3, box->RevFeedback, 31, "31"},  {box->XSpinSlider4, box->RevLevel, 100, "100"},
        {box->UpDown2, box->ChorProgram, 2, "Chorus 3"},  {box->XSpinSlider6, box->ChorDly, 51, "51"},
        {box->XSpinSlider7, box->ChorFeedback, 61, "61"}, {box->XSpinSlider10, box->ChorLevel, 41, "41"},
        {box->XSpinSlider9, box->ChorRate, 71, "71"},     {box->XSpinSlider8, box->ChorDepth, 81, "81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // qobject_cast picks out the knobs; every other control in these cases is an
        // UpDownControl.
        const int position = qobject_cast<TXSpinSlider*>(c.control)
                                 ? static_cast<TXSpinSlider*>(c.control)->Position()
                                 : static_cast<UpDownControl*>(c.control)->Position();
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(c.label->String_(), c.shown);
    }

    // One Up step from the shown 100 sends 101 and writes it back to entry [0][0].
    QTest::keyClick(box->XSpinSlider4, Qt::Key_Up);
    EXPECT_EQ(sent(), (std::vector<Sent>{{30, 101}}));
    EXPECT_EQ(table()[0][0], 101);
    EXPECT_EQ(box->RevLevel->String_(), "101");
}

TEST_F(FXSettingsBoxTest, AllZeroSettingsReadFirstProgramsAndZero)
{
    // Before showSettings the labels are not filled in, and the program reads "-". Opening reads
    // the zero table as program 0, which is named Room 1 and Chorus 1.
    EXPECT_EQ(box->RevProgram->String_(), "-");
    EXPECT_EQ(box->RevTime->String_(), "0");
    box->showSettings();
    EXPECT_EQ(box->RevProgram->String_(), "Room 1");
    EXPECT_EQ(box->ChorProgram->String_(), "Chorus 1");
    for (TQXEdit* label : {box->RevTime, box->RevFeedback, box->RevLevel, box->ChorDly,
                           box->ChorFeedback, box->ChorLevel, box->ChorRate, box->ChorDepth})
        EXPECT_EQ(label->String_(), "0") << label->objectName().toStdString();
}

TEST_F(FXSettingsBoxTest, ProgramNamesByNumber)
{
    const char* const reverb[] = {"Room 1", "Room 2", "Room 3", "Hall 1",
                                  "Hall 2", "Plate",  "Delay",  "Pan Del."};
    const char* const chorus[] = {"Chorus 1", "Chorus 2", "Chorus 3",   "Chorus 4",
                                  "Feedback", "Flanger",  "Short Del.", "FB Delay"};
    // Reverb counts up 0..7 while chorus counts down 7..0, so swapped rows or name lists would
    // fail. For example, program 2 expects reverb "Room 3" and chorus 5, "Flanger".
    for (int program = 0; program < 8; ++program) {
        SCOPED_TRACE(program);
        store(0, 1, std::uint8_t(program));
        store(1, 1, std::uint8_t(7 - program));
        box->showSettings();
        EXPECT_EQ(box->RevProgram->String_(), reverb[program]);
        EXPECT_EQ(box->ChorProgram->String_(), chorus[7 - program]);
        EXPECT_EQ(box->UpDown1->Position(), program);
        EXPECT_EQ(box->UpDown1->accessibleDescription(), reverb[program]);
        // Closing lets the next iteration reopen the dialog, which reads the newly stored bytes.
        box->close();
    }
}

TEST_F(FXSettingsBoxTest, EachKnobEditsItsEntryAndSendsItsParameter)
{
    struct Case
    {
        TXSpinSlider* knob;
        TQXEdit* label;
        int row, column;
        std::uint32_t parameter;
    };
    box->showSettings();
    const Case cases[] = {
        {box->XSpinSlider2, box->RevTime, 0, 2, 32},
        {box->XSpinSlider3, box->RevFeedback, 0, 3, 33},
        {box->XSpinSlider4, box->RevLevel, 0, 0, 30},
        {box->XSpinSlider6, box->ChorDly, 1, 2, 36},
        {box->XSpinSlider7, box->ChorFeedback, 1, 3, 37},
        {box->XSpinSlider10, box->ChorLevel, 1, 0, 34},
        {box->XSpinSlider9, box->ChorRate, 1, 4, 38},
        {box->XSpinSlider8, box->ChorDepth, 1, 5, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob->objectName().toStdString());
        card.clear();
        const auto before = table();
        // A single setPosition writes only its own entry, updates its label and sends one block,
        // through exactly one open and one close of the card.
        c.knob->setPosition(101);
        auto after = before;
        after[c.row][c.column] = 101;
        EXPECT_EQ(table(), after) << "its own entry and no other";
        EXPECT_EQ(c.label->String_(), "101");
        EXPECT_EQ(sent(), (std::vector<Sent>{{c.parameter, 101}}));
        EXPECT_EQ(card.openCount(), 1);
        EXPECT_EQ(card.closeCount(), 1);
    }
}

TEST_F(FXSettingsBoxTest, TurningAKnobByHandReachesTheWholeRange)
{
    box->showSettings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    TXSpinSlider* level = box->XSpinSlider4;
    const struct
    {
        QPoint at;
        std::uint8_t value;
    } presses[] = {
        {{9, 0}, 63},    // straight up: half of 0..127
        {{9, 18}, 0},    // straight down: the minimum stop
        {{16, 17}, 127}, // lower right: the maximum stop
    };
    for (const auto& press : presses) {
        card.clear();
        QTest::mousePress(level, Qt::LeftButton, {}, press.at);
        QTest::mouseRelease(level, Qt::LeftButton, {}, press.at);
        // The byte stored is the value sent, within 0..127.
        EXPECT_EQ(table()[0][0], press.value);
        EXPECT_EQ(box->RevLevel->String_(), QString::number(press.value));
        EXPECT_EQ(sent(), (std::vector<Sent>{{30, press.value}, {30, press.value}}))
            << "press and release each report";
    }
}

TEST_F(FXSettingsBoxTest, ProgramSelectorStepsAndWraps)
{
    store(1, 1, 6);
    box->showSettings();
    card.clear();
    // Starting from 6, up gives 7, up again wraps to 0, and down wraps back to 7.
    box->UpDown2->stepUp();
    box->UpDown2->stepUp();
    box->UpDown2->stepDown();
    EXPECT_EQ(sent(), (std::vector<Sent>{{35, 7}, {35, 0}, {35, 7}}));
    EXPECT_EQ(table()[1][1], 7);
    EXPECT_EQ(box->ChorProgram->String_(), "FB Delay");
    EXPECT_EQ(table()[0][1], 0) << "the reverb program is another entry";
}

TEST_F(FXSettingsBoxTest, StoredBytesAboveTheRangeGoOutWithinIt)
{
    EffectTable loud;
    for (auto& row : loud)
        row.fill(200);
    store(loud);
    box->showSettings();
    ASSERT_EQ(sent().size(), 18u);
    for (const Sent& s : sent()) {
        const bool program = s.parameter == 31 || s.parameter == 35;
        // Programs go out capped at 7 and every other parameter at 127. The labels and program
        // names show the capped values.
        EXPECT_EQ(s.value, program ? 7u : 127u) << s.parameter;
    }
    EXPECT_EQ(box->RevLevel->String_(), "127");
    EXPECT_EQ(box->RevProgram->String_(), "Pan Del.");
    EXPECT_EQ(box->ChorProgram->String_(), "FB Delay");
}

TEST_F(FXSettingsBoxTest, WithoutADriverTheDialogStillWorks)
{
    // A host with no driver installed. The knob still writes the table and its label, and the
    // empty host is never opened.
    CardDriverHost empty;
    CardEffectSink nowhere(empty);
    mixer.setEffectSink(&nowhere);
    TFXSettingsBox alone(settings);
    alone.showSettings();
    alone.XSpinSlider9->setPosition(12);
    EXPECT_EQ(table()[1][4], 12);
    EXPECT_EQ(alone.ChorRate->String_(), "12");
    EXPECT_EQ(empty.openCount(), 0);
    alone.close();
}

TEST_F(FXSettingsBoxTest, ControlsSpeakTheirNamesAndValues)
{
    store(EffectTable{{{10, 3, 20, 30, 0, 0}, {40, 5, 50, 60, 70, 80}}});
    box->showSettings();
    const struct
    {
        QWidget* control;
        const char* name;
        int value;
    } cases[] = {
        {box->UpDown1, "Reverb program", 3},        {box->XSpinSlider2, "Reverb time", 20},
        {box->XSpinSlider3, "Reverb feedback", 30}, {box->XSpinSlider4, "Reverb level", 10},
        {box->UpDown2, "Chorus program", 5},        {box->XSpinSlider6, "Chorus delay", 50},
        {box->XSpinSlider7, "Chorus feedback", 60}, {box->XSpinSlider10, "Chorus level", 40},
        {box->XSpinSlider9, "Chorus rate", 70},     {box->XSpinSlider8, "Chorus depth", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name and current value must reach assistive tools, using the bytes stored above.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        QAccessibleValueInterface* v = a->valueInterface();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->currentValue().toInt(), c.value);
    }
    QAccessibleInterface* level = QAccessible::queryAccessibleInterface(box->XSpinSlider4);
    EXPECT_EQ(level->valueInterface()->maximumValue().toInt(), 127);
    card.clear();
    // Setting the value through accessibility acts like a knob move: it writes one entry and sends
    // one block.
    level->valueInterface()->setCurrentValue(90);
    EXPECT_EQ(table()[0][0], 90);
    EXPECT_EQ(sent(), (std::vector<Sent>{{30, 90}}));
}

TEST_F(FXSettingsBoxTest, EveryControlAndLabelFitsWithoutOverlap)
{
    std::vector<QWidget*> parts;
    // findChildren walks every descendant widget, nested ones included.
    for (QWidget* w : box->findChildren<QWidget*>())
        parts.push_back(w);
    ASSERT_EQ(parts.size(), 20u);
    const QRect inside(QPoint(0, 0), box->size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]->objectName().toStdString());
        EXPECT_TRUE(inside.contains(parts[i]->geometry()));
        if (qobject_cast<TXSpinSlider*>(parts[i]) || qobject_cast<UpDownControl*>(parts[i])) {
            EXPECT_EQ(parts[i]->size(), QSize(19, 19));
        }
        // Starting at i + 1 checks each pair once.
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << "overlaps " << parts[j]->objectName().toStdString();
    }
}

} // namespace
