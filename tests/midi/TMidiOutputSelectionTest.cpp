/*
 * Checks how TMidiOutput picks a port, by index or by name, from the backend's list of three
 * ports. "Synth A" sits at both 0 and 2, and -1 names the virtual port. Out-of-range indices and
 * unknown names raise BadDeviceId and keep the previous choice, and neither kind of selection may
 * change while the port is open. DeviceCount keeps the count it first saw, while selection reads
 * the current list; a successful selection clears the previous error.
 */
#include "MemoryOutputTest.h"

#include <climits>

namespace {

using SelectionTest = MemoryOutputTest;

TEST_F(SelectionTest, StartsClosedWithNoPortChosen)
{
    EXPECT_FALSE(out->isOpen());
    // DeviceID starts at 0, yet ProductName stays empty until a selection is made.
    EXPECT_EQ(out->DeviceID(), 0);
    EXPECT_EQ(out->ProductName(), QString());
    // The count covers the listed ports only; the virtual port at -1 is not counted.
    EXPECT_EQ(out->DeviceCount(), 3);
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    EXPECT_EQ(out->apiName(), QStringLiteral("memory"));
}

struct IndexCase
{
    int id;
    const char* name;
};

class SelectByIndexTest : public MemoryOutputTest, public ::testing::WithParamInterface<IndexCase>
{
};

TEST_P(SelectByIndexTest, NamesThePortAtThatIndex)
{
    out->setDeviceID(GetParam().id);
    EXPECT_EQ(out->DeviceID(), GetParam().id);
    EXPECT_EQ(out->ProductName(), QString::fromUtf8(GetParam().name));
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
}

// Index 2 repeats the name at index 0, and selecting by index still keeps index 2.
INSTANTIATE_TEST_SUITE_P(Ports, SelectByIndexTest,
                         ::testing::Values(IndexCase{0, "Synth A"}, IndexCase{1, "Port B"},
                                           IndexCase{2, "Synth A"},
                                           IndexCase{-1, "Tarnovelle Out"}));

class InvalidIndexTest : public MemoryOutputTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(InvalidIndexTest, IsRefusedAndChangesNothing)
{
    // Index 1 is chosen first, so a refused selection can be seen to leave it in place.
    out->setDeviceID(1);
    expectRaises([&] { out->setDeviceID(GetParam()); }, "Invalid device ID",
                 MidiErrorCode::BadDeviceId);
    EXPECT_EQ(out->DeviceID(), 1);
    EXPECT_EQ(out->ProductName(), QStringLiteral("Port B"));
    EXPECT_EQ(out->Error(), MidiErrorCode::BadDeviceId);
}

// 3 is one past the last port and -2 is one below the virtual port; the extremes of int are
// refused as well.
INSTANTIATE_TEST_SUITE_P(OutOfRange, InvalidIndexTest,
                         ::testing::Values(3, 99, INT_MAX, -2, INT_MIN));

struct OutputNameCase
{
    const char* name;
    int id;
};

class SelectByNameTest : public MemoryOutputTest, public ::testing::WithParamInterface<OutputNameCase>
{
};

TEST_P(SelectByNameTest, PicksTheLowestIndexWithThatName)
{
    // Starting at index 1 makes any change visible. For the name at 0 and 2, the lowest index
    // wins.
    out->setDeviceID(1);
    out->setProductName(QString::fromUtf8(GetParam().name));
    EXPECT_EQ(out->DeviceID(), GetParam().id);
    EXPECT_EQ(out->ProductName(), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Names, SelectByNameTest,
                         ::testing::Values(OutputNameCase{"Synth A", 0}, OutputNameCase{"Port B", 1},
                                           OutputNameCase{"Tarnovelle Out", -1}));

class UnknownNameTest : public MemoryOutputTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(UnknownNameTest, IsRefusedAndChangesNothing)
{
    out->setDeviceID(1);
    const std::string name = GetParam();
    expectRaises([&] { out->setProductName(QString::fromStdString(name)); },
                 "MIDI output Device " + name + " not installed", MidiErrorCode::BadDeviceId);
    EXPECT_EQ(out->DeviceID(), 1);
    EXPECT_EQ(out->ProductName(), QStringLiteral("Port B"));
}

// Names compare exactly: case, blanks and prefixes count.
INSTANTIATE_TEST_SUITE_P(Names, UnknownNameTest,
                         ::testing::Values("port b", "Synth A ", "Synth", "", "Tarnovelle"));

// The backend lists the same name at index 1, yet selecting it by name gives -1.
TEST(SelectionOrderTest, TheVirtualPortWinsOverAPortOfTheSameName)
{
    auto recorder =
        std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Other", "Tarnovelle Out"});
    TMidiOutput out(std::move(recorder));
    out.setProductName(QStringLiteral("Tarnovelle Out"));
    EXPECT_EQ(out.DeviceID(), -1);
}

TEST_F(SelectionTest, NeitherSelectionChangesWhileOpen)
{
    openPort(1);
    expectRaises([&] { out->setDeviceID(0); }, "Change to DeviceID while device was open",
                 MidiErrorCode::DeviceOpen);
    expectRaises([&] { out->setProductName(QStringLiteral("Synth A")); },
                 "Change to ProductName while device was open", MidiErrorCode::DeviceOpen);
    EXPECT_EQ(out->DeviceID(), 1);
    EXPECT_EQ(out->ProductName(), QStringLiteral("Port B"));
    EXPECT_TRUE(out->isOpen());
}

TEST_F(SelectionTest, DeviceCountKeepsTheFirstCountButSelectionUsesTheCurrentList)
{
    // setPorts changes the list after construction. DeviceCount still answers 3, but index 4 of
    // the new list can be selected.
    backend->setPorts({"P0", "P1", "P2", "P3", "P4"});
    EXPECT_EQ(out->DeviceCount(), 3);
    out->setDeviceID(4);
    EXPECT_EQ(out->ProductName(), QStringLiteral("P4"));

    // With one port left, index 2 and the name P4, both valid a moment ago, are refused.
    backend->setPorts({"P0"});
    expectRaises([&] { out->setDeviceID(2); }, "Invalid device ID", MidiErrorCode::BadDeviceId);
    expectRaises([&] { out->setProductName(QStringLiteral("P4")); },
                 "MIDI output Device P4 not installed", MidiErrorCode::BadDeviceId);
}

TEST_F(SelectionTest, ASuccessfulSelectionClearsTheLastError)
{
    // The refused index leaves BadDeviceId behind; the name selection that follows clears both the
    // code and the text.
    expectRaises([&] { out->setDeviceID(7); }, "Invalid device ID", MidiErrorCode::BadDeviceId);
    out->setProductName(QStringLiteral("Port B"));
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    EXPECT_TRUE(out->errorText().isEmpty());
}

} // namespace
