/*
 * Tests BindingTable, which ties each controller message to a single named control, and its round
 * trip through QSettings. The binding helper builds the ControlBinding values that the tables hold
 * and that the expectations compare against. One test checks that entries unusable as a binding
 * are skipped on load. The last test checks how ControlInput::parse reads a packed MIDI word into
 * a message and value, and how ControlMessage::encode writes one back.
 */
#include "BindingTable.h"
#include "MessageKinds.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The channel is stored 0-based in the message: channel 0 here is the entry written as channel 1
// in the settings test.
ControlBinding binding(const char* control, ControlMessage::Kind kind, int channel, int number,
                       TakeoverMode mode = TakeoverMode::PickUp)
{
    return {QString::fromLatin1(control), {kind, std::uint8_t(channel), std::uint8_t(number)}, mode};
}

TEST(BindingTableTest, OneMessageOneControl)
{
    BindingTable t;
    t.bind(binding("Fader 3", CC, 0, 7));
    t.bind(binding("Fader 4", CC, 0, 8));
    // The same message learned for another control moves there.
    t.bind(binding("Knob 1", CC, 0, 7));
    // Knob 1 now holds CC 7 and Fader 4 holds CC 8.
    ASSERT_EQ(t.bindings().size(), 2);
    EXPECT_EQ(t.findControl("Fader 3"), nullptr);
    EXPECT_EQ(t.findMessage({CC, 0, 7})->control, "Knob 1");
    // A control learned again listens to the new message only.
    t.bind(binding("Fader 4", Note, 9, 36));
    EXPECT_EQ(t.findMessage({CC, 0, 8}), nullptr);
    EXPECT_EQ(t.findControl("Fader 4")->message, (ControlMessage{Note, 9, 36}));
    // Same number, other channel or kind: another message.
    t.bind(binding("Pan 1", CC, 1, 7));
    t.bind(binding("Pan 2", Note, 0, 7));
    // Knob 1, Fader 4 on the note, Pan 1 and Pan 2: differing channel or kind made two new
    // entries, not moves.
    EXPECT_EQ(t.bindings().size(), 4);

    EXPECT_TRUE(t.forget("Pan 1"));
    // Forgetting an unbound control reports false and changes nothing.
    EXPECT_FALSE(t.forget("Pan 1"));
    EXPECT_EQ(t.findMessage({CC, 1, 7}), nullptr);
}

TEST(BindingTableTest, SurvivesARestartThroughTheSettings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Tarnovelle.conf");
    {
        BindingTable t;
        t.bind(binding("Fader 3", CC, 0, 7));
        t.bind(binding("Mute 16", Note, 15, 127, TakeoverMode::Jump));
        t.bind(binding("Pan 2", Bend, 3, 0, TakeoverMode::Scale));
        QSettings s(file, QSettings::IniFormat);
        t.save(s);
    }
    {
        // Forgetting one and saving again leaves no stale entry behind.
        QSettings s(file, QSettings::IniFormat);
        BindingTable t;
        t.load(s);
        ASSERT_EQ(t.bindings().size(), 3);
        EXPECT_EQ(*t.findControl("Mute 16"), binding("Mute 16", Note, 15, 127, TakeoverMode::Jump));
        EXPECT_EQ(*t.findControl("Pan 2"), binding("Pan 2", Bend, 3, 0, TakeoverMode::Scale));
        t.forget("Fader 3");
        // Saving a smaller table over the same file must replace the old array; the reload below
        // finds two entries, not three.
        t.save(s);
    }
    QSettings s(file, QSettings::IniFormat);
    BindingTable t;
    t.load(s);
    EXPECT_EQ(t.bindings().size(), 2);
    EXPECT_EQ(t.findControl("Fader 3"), nullptr);
}

TEST(BindingTableTest, SkipsEntriesThatAreNoBinding)
{
    QTemporaryDir dir;
    QSettings s(dir.filePath("Tarnovelle.conf"), QSettings::IniFormat);
    struct Entry
    {
        const char* control;
        const char* kind;
        QVariant channel;
        QVariant number;
    };
    // Written as the settings store them, with channels 1 to 16, so Fader 1 on channel 1 loads as
    // message channel 0.
    const Entry entries[] = {
        {"Fader 1", "cc", 1, 7},      // kept
        {"", "cc", 1, 8},             // no control
        {"Fader 2", "sysex", 1, 9},   // unknown kind
        {"Fader 3", "cc", 0, 10},     // channel below 1
        {"Fader 4", "cc", 17, 11},    // channel above 16
        {"Fader 5", "cc", 1, 128},    // number above 127
        {"Fader 6", "cc", "one", 12}, // not a number
    };
    // The same array name that load reads, so the one valid entry is found among the bad ones.
    s.beginWriteArray("ControllerBindings");
    for (int i = 0; i < int(std::size(entries)); ++i) {
        s.setArrayIndex(i);
        s.setValue("control", entries[i].control);
        s.setValue("kind", entries[i].kind);
        s.setValue("channel", entries[i].channel);
        s.setValue("number", entries[i].number);
    }
    s.endArray();
    BindingTable t;
    t.load(s);
    ASSERT_EQ(t.bindings().size(), 1);
    EXPECT_EQ(t.bindings()[0], binding("Fader 1", CC, 0, 7));
}

TEST(ControlMessageTest, ReadsAndWritesTheWire)
{
    struct Case
    {
        std::uint32_t raw;
        std::optional<ControlInput> in;
        const char* text;
    };
    // The status byte is in the low byte, the first data byte next, the second above it: 0x6407B2
    // is status B2 (controller, channel index 2), number 7, value 0x64 = 100. For bend, the two
    // 0x7F bytes make the 14-bit value 16383.
    const Case cases[] = {
        {0x6407B2, ControlInput{{CC, 2, 7}, 100}, "CC 7, channel 3"},
        {0x7F3C99, ControlInput{{Note, 9, 60}, 127}, "Note 60, channel 10"},
        {0x403C89, ControlInput{{Note, 9, 60}, 0}, "Note 60, channel 10"},
        {0x7F7FE0, ControlInput{{Bend, 0, 0}, 16383}, "Pitch bend, channel 1"},
        {0x0005C0, std::nullopt, ""}, // program change: not a controller gesture
        {0x0000F8, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ControlInput> in = ControlInput::parse(c.raw);
        ASSERT_EQ(in.has_value(), c.in.has_value()) << std::hex << c.raw;
        if (!in)
            continue;
        EXPECT_EQ(in->message, c.in->message) << std::hex << c.raw;
        EXPECT_EQ(in->value, c.in->value) << std::hex << c.raw;
        EXPECT_EQ(in->message.text(), c.text);
        // Note-off words are left out of the round trip, since they parse to the same note message
        // as the note-on, with value 0.
        if ((c.raw & 0xF0) != 0x80) {
            EXPECT_EQ(in->message.encode(in->value), c.raw) << "feedback is the same message";
        }
    }
    // Out-of-range values never make a data byte above 0x7F.
    EXPECT_EQ(ControlMessage({CC, 0, 7}).encode(300), 0x7F07B0u);
    EXPECT_EQ(ControlMessage({Bend, 1, 0}).encode(-5), 0x0000E1u);
}

} // namespace
