/*
 * Tests TMidiInput over the MemoryInputTest fixture. The tests cover how arriving messages enter
 * the bounded event queue, how sysex fills the receive buffers, when data and overflow notices
 * reach the GUI thread, and how port selection and settings are refused or applied. Bytes injected
 * into the memory backend arrive as the stack would deliver them. settleNotices lets pending
 * notices run, dataNotices and overflowNotices count them, and takeAll empties the queue. Capacity
 * and buffer settings apply at the next open; sysexOnly also applies to an open port.
 */
#include "MemoryInputTest.h"

#include <QThread>
#include <functional>
#include <optional>
#include <thread>

namespace {

using InputQueueTest = MemoryInputTest;

// What one incoming message leaves in the queue.
struct ArrivalCase
{
    const char* name;
    MemoryInputTest::Bytes message;
    // When set, only system-exclusive messages are queued.
    bool sysexOnly;
    // The entry's short message, or 0 for a system-exclusive entry; nullopt
    // when nothing may enter the queue.
    std::optional<std::uint32_t> entry;
};

class ArrivalTest : public MemoryInputTest, public ::testing::WithParamInterface<ArrivalCase>
{
};

TEST_P(ArrivalTest, QueuesWhatArrivesAsTheSystemPacksIt)
{
    const ArrivalCase& c = GetParam();
    in->setSysexOnly(c.sysexOnly);
    openPort();
    ASSERT_TRUE(backend->inject(c.message));
    settleNotices();

    const std::vector<QueuedMidiEvent> events = takeAll();
    EXPECT_EQ(overflowNotices, 0);
    if (!c.entry) {
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(dataNotices, 0) << "a dropped message raises no notice";
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(dataNotices, 1);
    // A short message is packed low byte first: status 0x91, note 60 (0x3C) and velocity 100
    // (0x64) give 0x643C91.
    EXPECT_EQ(events[0].shortMessage, *c.entry);
    // A sysex entry carries a buffer and a zero short message; every other entry has no buffer.
    EXPECT_EQ(events[0].sysexBuffer != 0, *c.entry == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ArrivalTest,
    ::testing::Values(ArrivalCase{"NoteOn", {0x91, 60, 100}, false, 0x643C91u},
                      ArrivalCase{"ProgramChange", {0xC2, 5}, false, 0x05C2u},
                      ArrivalCase{"TimingClock", {0xF8}, false, std::nullopt},
                      ArrivalCase{"ActiveSensing", {0xFE}, false, std::nullopt},
                      ArrivalCase{"StartIsKept", {0xFA}, false, 0xFAu},
                      ArrivalCase{"NoteOnWhenSysexOnly", {0x91, 60, 100}, true, std::nullopt},
                      ArrivalCase{"ClockWhenSysexOnly", {0xF8}, true, std::nullopt},
                      ArrivalCase{"Sysex", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, false, 0u},
                      ArrivalCase{
                          "SysexWhenSysexOnly", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, true, 0u}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F(InputQueueTest, TheEventAfterAFullQueueIsLostWithAnOverflowNotice)
{
    // The queue holds 1024 entries by default.
    EXPECT_EQ(in->Capacity(), 1024);
    openPort();
    // Message n is a control change with controller n % 128 and value n / 128.
    for (int n = 0; n < 1025; ++n)
        ASSERT_TRUE(backend->inject(
            {0xB0, static_cast<unsigned char>(n % 128), static_cast<unsigned char>(n / 128)}));
    EXPECT_EQ(in->PendingEventCount(), 1024);
    settleNotices();
    // One data notice per queued entry, and a single overflow notice for the lost one.
    EXPECT_EQ(dataNotices, 1024);
    EXPECT_EQ(overflowNotices, 1);

    // The first 1024 in order; the 1,025th (controller 0, value 8) is gone.
    const std::vector<QueuedMidiEvent> events = takeAll();
    ASSERT_EQ(events.size(), 1024u);
    EXPECT_EQ(events.front().shortMessage, 0x0000B0u);
    // The last kept message is n = 1023: controller 1023 % 128 = 127 (0x7F) and value 1023 / 128 =
    // 7, giving 0x077FB0.
    EXPECT_EQ(events.back().shortMessage, 0x077FB0u);
    EXPECT_EQ(in->PendingEventCount(), 0);

    // Room again once it has been read.
    ASSERT_TRUE(backend->inject({0x90, 1, 2}));
    // Each take frees a slot, so the next message is queued again.
    EXPECT_EQ(in->PendingEventCount(), 1);
}

TEST_F(InputQueueTest, ANoticeIsRaisedOnlyWhileEntriesWait)
{
    // The first handler takes everything; the notices still on their way
    // find the queue empty and raise nothing.
    QObject::connect(in.get(), &TMidiInput::OnMidiInput, in.get(),
                     [this](TMidiInput*) { takeAll(); });
    openPort();
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(backend->inject({0x90, 60, 100}));
    settleNotices();
    // Only the first notice found entries waiting, so the count stays at 1.
    EXPECT_EQ(dataNotices, 1);
    EXPECT_EQ(in->PendingEventCount(), 0);
}

TEST_F(InputQueueTest, NoticesAreRaisedOnTheGuiThread)
{
    QThread* raisedOn = nullptr;
    QObject::connect(in.get(), &TMidiInput::OnMidiInput, in.get(),
                     [&](TMidiInput*) { raisedOn = QThread::currentThread(); });
    openPort();
    // The inject runs on a separate thread in place of the stack's, yet the handler records the
    // application's own thread.
    std::thread stack([this] { backend->inject({0x90, 60, 100}); });
    stack.join();
    settleNotices();
    EXPECT_EQ(dataNotices, 1);
    EXPECT_EQ(raisedOn, QCoreApplication::instance()->thread());
}

TEST_F(InputQueueTest, ACapacityTakesEffectAtTheNextOpen)
{
    // Set before openPort, so it applies: two entries fit, and the third is lost with one overflow
    // notice.
    in->setCapacity(2);
    openPort();
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(backend->inject({0x90, 60, 100}));
    EXPECT_EQ(in->PendingEventCount(), 2);
    settleNotices();
    EXPECT_EQ(overflowNotices, 1);
}

TEST_F(InputQueueTest, SysexFillsTheReceiveBuffersInTurnAndGetsThemBack)
{
    in->setSysexBufferSize(4);
    in->setSysexBufferCount(2);
    openPort();
    // The buffer settings reach the backend as the options it was opened with.
    const MidiInputBackend::Options options = backend->openedOptions();
    EXPECT_TRUE(options.sysex);
    EXPECT_EQ(options.sysexBufferSize, 4u);
    EXPECT_EQ(options.sysexBufferCount, 2u);

    // Ten bytes need three buffers of four: two are there, the rest is lost.
    ASSERT_TRUE(backend->inject({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7}));
    settleNotices();
    // Two entries for the two filled buffers, and one overflow notice for the bytes that found no
    // buffer.
    EXPECT_EQ(dataNotices, 2);
    EXPECT_EQ(overflowNotices, 1);
    QueuedMidiEvent event;
    QByteArray bytes;
    // Taking an entry copies out its bytes and gives its buffer back for reuse.
    ASSERT_TRUE(in->takeEvent(event, &bytes));
    EXPECT_EQ(bytes, QByteArray::fromHex("f0010203"));
    ASSERT_TRUE(in->takeEvent(event, &bytes));
    EXPECT_EQ(bytes, QByteArray::fromHex("04050607"));

    // Both buffers are back: a message of six bytes fits.
    ASSERT_TRUE(backend->inject({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    ASSERT_TRUE(in->takeEvent(event, &bytes));
    EXPECT_EQ(bytes, QByteArray::fromHex("f07e7f06"));
    EXPECT_EQ(event.shortMessage, 0u);
    ASSERT_TRUE(in->takeEvent(event, &bytes));
    // The six-byte message spans both buffers: four bytes, then the last two.
    EXPECT_EQ(bytes, QByteArray::fromHex("01f7"));
}

// The notices come in the order their events arrived, also when entries
// and losses alternate between two looks of the GUI thread.
TEST_F(InputQueueTest, DataAndOverflowNoticesKeepTheirArrivalOrder)
{
    std::string order;
    QObject::connect(in.get(), &TMidiInput::OnMidiInput, in.get(), [&order](TMidiInput*) { order += 'd'; });
    QObject::connect(in.get(), &TMidiInput::OnOverflow, in.get(), [&order](TMidiInput*) { order += 'o'; });
    in->setSysexBufferSize(16);
    // A single 16-byte buffer that is never taken back, so every sysex after the first is lost.
    in->setSysexBufferCount(1);
    openPort();
    // The first system-exclusive message takes the only buffer, the second
    // finds none and is lost, the notes after it are queued.
    const struct
    {
        Bytes bytes;
        char notice;
    } arrivals[] = {
        {{0x90, 60, 100}, 'd'},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, 'd'},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0xF7}, 'o'},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x03, 0xF7}, 'o'},
        {{0x80, 60, 0}, 'd'},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x04, 0xF7}, 'o'},
        {{0x90, 62, 90}, 'd'},
    };
    std::string expected;
    for (const auto& a : arrivals) {
        ASSERT_TRUE(backend->inject(a.bytes));
        expected += a.notice;
    }
    settleNotices();
    EXPECT_EQ(order, expected);
    // Four entries wait: the two note-ons, the note-off and the first sysex. The three lost sysex
    // messages raised only overflow notices.
    EXPECT_EQ(in->PendingEventCount(), 4);
}

TEST_F(InputQueueTest, WithoutReceiveBuffersThePortOpensWithoutSysex)
{
    // A zero buffer size and a zero buffer count each open the port without sysex, so a sysex that
    // arrives is not queued.
    for (auto [size, count] : {std::pair{0, 16}, std::pair{4096, 0}}) {
        in->setSysexBufferSize(static_cast<std::uint16_t>(size));
        in->setSysexBufferCount(static_cast<std::uint16_t>(count));
        openPort();
        EXPECT_FALSE(backend->openedOptions().sysex);
        ASSERT_TRUE(backend->inject({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
        EXPECT_EQ(in->PendingEventCount(), 0);
        // Closing lets the next pair of settings take effect at the following open.
        EXPECT_TRUE(in->CloseDevice());
    }
}

TEST_F(InputQueueTest, SysexOnlyTakesEffectOnAnOpenPort)
{
    openPort();
    ASSERT_TRUE(backend->inject({0x90, 60, 100}));
    // Turned on while open, sysexOnly drops note 61 at once.
    in->setSysexOnly(true);
    ASSERT_TRUE(backend->inject({0x90, 61, 100}));
    in->setSysexOnly(false);
    ASSERT_TRUE(backend->inject({0x90, 62, 100}));
    const std::vector<QueuedMidiEvent> events = takeAll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].shortMessage, 0x643C90u);
    // Notes 60 and 62 remain, as 0x3C and 0x3E in the second byte.
    EXPECT_EQ(events[1].shortMessage, 0x643E90u);
}

TEST_F(InputQueueTest, AClosedPortRaisesNoNoticeOfWhatCameBefore)
{
    openPort();
    ASSERT_TRUE(backend->inject({0x90, 60, 100}));
    EXPECT_TRUE(in->CloseDevice());
    // Closing empties the queue.
    EXPECT_EQ(in->PendingEventCount(), 0);
    settleNotices();
    // The note's notice is not raised once the port has closed.
    EXPECT_EQ(dataNotices, 0);
    EXPECT_FALSE(backend->inject({0x90, 60, 100})) << "the stack delivers nothing after close";
}

using InputPortTest = MemoryInputTest;

TEST_F(InputPortTest, StartsOnTheFirstPort)
{
    // Port 0 is selected at construction; naming a product moves the selection to that port's
    // index.
    EXPECT_EQ(in->DeviceCount(), 2);
    EXPECT_EQ(in->DeviceID(), 0);
    EXPECT_EQ(in->ProductName(), QStringLiteral("Keyboard"));
    in->setProductName(QStringLiteral("Pads"));
    EXPECT_EQ(in->DeviceID(), 1);
    openPort();
    EXPECT_EQ(backend->openedIndex(), 1);
}

TEST_F(InputPortTest, AMachineWithoutInputPortsStillStartsAndTheOpenSaysWhy)
{
    auto empty = std::make_unique<MemoryMidiInputBackend>();
    MemoryMidiInputBackend* ports = empty.get();
    TMidiInput none(std::move(empty));
    EXPECT_EQ(none.DeviceCount(), 0);
    EXPECT_TRUE(none.ProductName().isEmpty());
    EXPECT_EQ(none.Error(), MidiErrorCode::NoError);
    // The open still asks the backend once, then fails because there is no port.
    EXPECT_FALSE(none.OpenDevice());
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.errorText(), QStringLiteral("No MIDI input port"));
    EXPECT_EQ(ports->openCalls(), 1);
    // Closing an input that never opened returns false.
    EXPECT_FALSE(none.CloseDevice());
}

TEST_F(InputPortTest, RefusesWhatItCannotDo)
{
    // Index 2 is out of range for the two ports.
    expectInputRaises([&] { in->setDeviceID(2); }, "Invalid device ID", MidiErrorCode::BadDeviceId);
    expectInputRaises([&] { in->setProductName(QStringLiteral("Drums")); },
                      "MIDI Input Device Drums not installed ", MidiErrorCode::BadDeviceId);
    EXPECT_EQ(in->DeviceID(), 0) << "a refused selection changes nothing";

    openPort();
    struct
    {
        std::function<void()> call;
        const char* text;
    } const whileOpen[] = {
        {[&] { in->setDeviceID(1); }, "Change to DeviceID while device was open"},
        {[&] { in->setProductName(QStringLiteral("Pads")); },
         "Change to ProductName while device was open"},
        {[&] { in->setSysexBufferSize(16); }, "Change to SysexBufferSize while device was open"},
        {[&] { in->setSysexBufferCount(2); }, "Change to SysexBuffercount while device was open"},
    };
    // Each change while open raises DeviceOpen with its own text, and the checks after show that
    // the setting is left as it was.
    for (const auto& c : whileOpen)
        expectInputRaises(c.call, c.text, MidiErrorCode::DeviceOpen);
    EXPECT_EQ(in->DeviceID(), 0);
    // 4096 and 16 are the sysex buffer defaults.
    EXPECT_EQ(in->SysexBufferSize(), 4096);
    EXPECT_EQ(in->SysexBufferCount(), 16);
}

TEST_F(InputPortTest, AFailedOpenStaysClosedWithTheStackText)
{
    // The backend's open fails with this text, which becomes the input's errorText.
    backend->failOpen("Device or resource busy");
    EXPECT_FALSE(in->OpenDevice());
    EXPECT_FALSE(in->isOpen());
    EXPECT_EQ(in->Error(), MidiErrorCode::StackError);
    EXPECT_EQ(in->errorText(), QStringLiteral("Device or resource busy"));
    // A failed open leaves nothing queued and nothing to take.
    EXPECT_EQ(in->PendingEventCount(), 0);
    QueuedMidiEvent event;
    EXPECT_FALSE(in->takeEvent(event));
}

} // namespace
