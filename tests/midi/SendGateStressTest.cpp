#include "SendGate.h"
#include "backends/jack/JackMidiRing.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Windows = 10000;
constexpr std::size_t LongestMessage = 24;

// Message `sequence` of sender `sender`: a status byte naming the sender, the
// sequence in two data bytes, then bytes that follow from it; 3 to 24 bytes
// long, so that records of all sizes wrap round the ring's end.
std::size_t compose(int sender, std::uint32_t sequence, unsigned char* bytes)
{
    const std::size_t size = 3 + sequence % (LongestMessage - 2);
    bytes[0] = static_cast<unsigned char>(0x90 | sender);
    bytes[1] = static_cast<unsigned char>(sequence & 0x7F);
    bytes[2] = static_cast<unsigned char>((sequence >> 7) & 0x7F);
    for (std::size_t i = 3; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((sequence * 7 + i) & 0x7F);
    return size;
}

// What the reader found wrong; empty when nothing.
struct Checker
{
    std::array<std::uint32_t, SendGate::Senders> next{};
    std::string fault;
    std::size_t messages = 0;

    void check(const unsigned char* bytes, std::size_t size)
    {
        ++messages;
        const int sender = bytes[0] & 0x0F;
        if ((bytes[0] & 0xF0) != 0x90 || sender >= SendGate::Senders) {
            fault = "a message from nobody: status " + std::to_string(bytes[0]);
            return;
        }
        const std::uint32_t expected = next[static_cast<std::size_t>(sender)]++;
        unsigned char want[LongestMessage];
        const std::size_t wantSize = compose(sender, expected, want);
        if (size != wantSize || !std::equal(bytes, bytes + size, want))
            fault = "sender " + std::to_string(sender) + ": message " +
                    std::to_string(expected) + " came torn, lost or out of order";
    }
};

// The send path's two lock-free parts under the real pattern: the GUI thread
// and the thru send at once, the stack's thread shuts and opens the gate
// 10,000 times, and the process callback empties the ring meanwhile. No send
// may pass while the gate is shut, and every message that was taken arrives
// whole and in its sender's order.
TEST(SendGateStressTest, TwoSendersAndACloserNeverMeetInAClosedWindow)
{
    SendGate gate;
    JackMidiRing ring(4096);
    std::atomic<bool> windowOpen{false};
    std::atomic<bool> done{false};
    std::atomic<int> sendsInClosedWindow{0};
    std::array<std::atomic<std::uint32_t>, SendGate::Senders> sent{};

    std::vector<std::thread> senders;
    for (int sender = 0; sender < SendGate::Senders; ++sender) {
        senders.emplace_back([&, sender] {
            std::uint32_t sequence = 0;
            unsigned char bytes[LongestMessage];
            while (!done.load(std::memory_order_relaxed)) {
                const std::size_t size = compose(sender, sequence, bytes);
                // Refused: the window is shut. Two cores run four threads
                // here; the others get the processor meanwhile.
                if (!gate.enter(size, sender)) {
                    std::this_thread::yield();
                    continue;
                }
                if (!windowOpen.load(std::memory_order_relaxed))
                    sendsInClosedWindow.fetch_add(1);
                // A full ring refuses; the same message is tried again.
                const bool written = ring.write(bytes, size);
                gate.leave(sender);
                if (written)
                    ++sequence;
                else
                    std::this_thread::yield();
            }
            sent[static_cast<std::size_t>(sender)].store(sequence);
        });
    }

    Checker checker;
    std::atomic<bool> readerDone{false};
    std::thread reader([&] {
        const auto drain = [&] {
            return ring.read(std::numeric_limits<std::uint64_t>::max(),
                      [&](const unsigned char* first, std::size_t firstSize,
                          const unsigned char* second, std::size_t secondSize) {
                          unsigned char bytes[LongestMessage];
                          std::copy(first, first + firstSize, bytes);
                          std::copy(second, second + secondSize, bytes + firstSize);
                          checker.check(bytes, firstSize + secondSize);
                          return true;
                      });
        };
        while (!readerDone.load(std::memory_order_acquire)) {
            if (drain() == 0)
                std::this_thread::yield();
        }
        drain();
    });

    for (int window = 0; window < Windows; ++window) {
        windowOpen.store(true, std::memory_order_relaxed);
        gate.open(LongestMessage);
        std::this_thread::yield();
        gate.shut();
        windowOpen.store(false, std::memory_order_relaxed);
    }
    done.store(true);
    for (std::thread& thread : senders)
        thread.join();
    readerDone.store(true, std::memory_order_release);
    reader.join();

    EXPECT_EQ(sendsInClosedWindow.load(), 0);
    EXPECT_EQ(checker.fault, "");
    for (int sender = 0; sender < SendGate::Senders; ++sender)
        EXPECT_EQ(checker.next[static_cast<std::size_t>(sender)],
                  sent[static_cast<std::size_t>(sender)].load())
            << "sender " << sender << ": what the ring took did not all arrive";
    EXPECT_GT(checker.messages, 0u);
}

} // namespace
