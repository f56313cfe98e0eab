#pragma once

#include "EMidiInputError.h"
#include "MemoryMidiInputBackend.h"
#include "TMidiInput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A TMidiInput over a memory backend with two input ports, and counters of
// its two notices.
class MemoryInputTest : public ::testing::Test
{
public:
    using Bytes = std::vector<unsigned char>;

protected:
    MemoryInputTest()
    {
        auto ports =
            std::make_unique<MemoryMidiInputBackend>(std::vector<std::string>{"Keyboard", "Pads"});
        backend = ports.get();
        in = std::make_unique<TMidiInput>(std::move(ports));
        QObject::connect(in.get(), &TMidiInput::OnMidiInput, in.get(),
                         [this](TMidiInput*) { ++dataNotices; });
        QObject::connect(in.get(), &TMidiInput::OnOverflow, in.get(),
                         [this](TMidiInput*) { ++overflowNotices; });
    }

    void openPort() { ASSERT_TRUE(in->OpenDevice()) << in->errorText().toStdString(); }

    // Runs the GUI thread's events until the notices of everything injected
    // so far have been raised.
    void settleNotices()
    {
        QDeadlineTimer deadline(10000);
        int seen = -1;
        // Notices arrive through the event loop; two quiet rounds in a row
        // mean everything that was sent has been raised.
        for (int quiet = 0; quiet < 2 && !deadline.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const int now = dataNotices + overflowNotices;
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
        }
    }

    std::vector<QueuedMidiEvent> takeAll()
    {
        std::vector<QueuedMidiEvent> events;
        QueuedMidiEvent event;
        while (in->takeEvent(event))
            events.push_back(event);
        return events;
    }

    MemoryMidiInputBackend* backend = nullptr;
    std::unique_ptr<TMidiInput> in;
    int dataNotices = 0;
    int overflowNotices = 0;
};

// Expects `call` to raise an EMidiInputError with this text and code.
template <typename Call>
void expectInputRaises(Call&& call, const std::string& text, std::uint16_t code)
{
    try {
        call();
    } catch (const EMidiInputError& e) {
        EXPECT_EQ(std::string(e.what()), text);
        EXPECT_EQ(e.code(), code);
        return;
    }
    ADD_FAILURE() << "expected EMidiInputError \"" << text << "\"";
}
