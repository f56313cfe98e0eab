// An output on a stack that answers opens later (as JACK does): the port is
// opening until the answer, sends are refused as on a closed port meanwhile,
// and the answer opens it or closes it again with the stack's text.
#include "MemoryOutputTest.h"
#include "OpenAnswer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

namespace {

class OpeningTest : public MemoryOutputTest
{
protected:
    void SetUp() override
    {
        backend->setAnswersLater(true);
        out->setDeviceID(1);
        ASSERT_TRUE(out->OpenDevice());
    }
};

TEST_F(OpeningTest, UntilTheStackAnswersThePortIsOpeningAndRefusesSends)
{
    EXPECT_TRUE(out->isOpen());
    EXPECT_TRUE(out->isOpening());
    const std::uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
    expectRaises([&] { out->SendLongMessage(sysex, sizeof sysex); },
                 "MIDI Output device not open", MidiErrorCode::NotOpen);
    expectRaises([&] { out->SendEvent({0x90, 60, 100}); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
    expectRaises([&] { out->setDeviceID(0); }, "Change to DeviceID while device was open",
                 MidiErrorCode::DeviceOpen);
    EXPECT_EQ(backend->sendCalls(), 0);
    // Asked again while opening: it is on its way already.
    EXPECT_TRUE(out->OpenDevice());
    EXPECT_EQ(backend->openCalls(), 1);
}

struct AnswerCase
{
    const char* name;
    // The stack's answer: empty for opened.
    const char* error;
};

TEST_F(OpeningTest, TheAnswerOpensThePortOrClosesItWithTheStacksText)
{
    const AnswerCase cases[] = {{"opened", ""}, {"no server", "JACK server not running"}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!out->isOpen()) {
            out->setDeviceID(1);
            ASSERT_TRUE(out->OpenDevice());
        }
        QSignalSpy opened(out.get(), &TMidiOutput::opened);
        QSignalSpy failed(out.get(), &TMidiOutput::openFailed);
        // From the stack's thread, on the GUI thread.
        std::thread stack([&] { backend->answerOpen(c.error); });
        stack.join();
        EXPECT_EQ(waitUntilOpened(*out), *c.error == '\0');
        EXPECT_FALSE(out->isOpening());
        if (*c.error == '\0') {
            EXPECT_EQ(opened.count(), 1);
            EXPECT_TRUE(out->isOpen());
            out->SendShortMessage(0xB0, 7, 100);
            EXPECT_EQ(backend->messageCount(), 1u);
            EXPECT_TRUE(out->CloseDevice());
        } else {
            ASSERT_EQ(failed.count(), 1);
            EXPECT_EQ(failed.takeFirst().at(0).toString(), QString::fromLatin1(c.error));
            EXPECT_FALSE(out->isOpen());
            EXPECT_EQ(out->Error(), MidiErrorCode::StackError);
            EXPECT_EQ(out->errorText(), QString::fromLatin1(c.error));
            expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); },
                         "MIDI Output device not open", MidiErrorCode::NotOpen);
            EXPECT_FALSE(out->CloseDevice()) << "closed already";
        }
    }
}

TEST_F(OpeningTest, TheAnswerToAnOpenClosedMeanwhileIsDropped)
{
    QSignalSpy opened(out.get(), &TMidiOutput::opened);
    QSignalSpy failed(out.get(), &TMidiOutput::openFailed);
    // Answered, but still on its way when the port is closed and opened again.
    backend->answerOpen("JACK server not running");
    ASSERT_TRUE(out->CloseDevice());
    out->setDeviceID(0);
    ASSERT_TRUE(out->OpenDevice());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(out->isOpening()) << "the new open waits for its own answer";

    backend->answerOpen({});
    ASSERT_TRUE(opened.wait(10000));
    EXPECT_TRUE(out->isOpen());
    EXPECT_FALSE(out->isOpening());
}

} // namespace
