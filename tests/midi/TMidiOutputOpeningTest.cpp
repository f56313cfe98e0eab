// An output on a stack that answers opens later (as JACK does): the port is
// opening until the answer, what is sent meanwhile is held and leaves when it
// opens, and the answer opens it or closes it again with the stack's text.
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

TEST_F(OpeningTest, UntilTheStackAnswersThePortIsOpeningAndHoldsWhatIsSent)
{
    EXPECT_TRUE(out->isOpen());
    EXPECT_TRUE(out->isOpening());
    const std::uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    out->SendShortMessage(0xB0, 7, 100);
    out->SendLongMessage(sysex, sizeof sysex);
    out->SendEvent({0x90, 60, 100});
    // Malformed stays malformed while opening.
    expectRaises([&] { out->SendShortMessage(0xB0, 0x80, 1); }, "Invalid MIDI data byte 0x80",
                 MidiErrorCode::InvalidMessage);
    expectRaises([&] { out->setDeviceID(0); }, "Change to DeviceID while device was open",
                 MidiErrorCode::DeviceOpen);
    EXPECT_EQ(backend->sendCalls(), 0);
    // Asked again while opening: it is on its way already.
    EXPECT_TRUE(out->OpenDevice());
    EXPECT_EQ(backend->openCalls(), 1);

    // Opened: what was held leaves first, in order, then what comes after.
    backend->answerOpen({});
    ASSERT_TRUE(waitUntilOpened(*out));
    out->SendShortMessage(0xB0, 10, 64);
    const std::vector<Bytes> want{
        {0xB0, 7, 100}, Bytes(sysex, sysex + sizeof sysex), {0x90, 60, 100}, {0xB0, 10, 64}};
    EXPECT_EQ(backend->messages(), want);
}

TEST_F(OpeningTest, WhatWasHeldGoesWithAFailedOpenOrAClose)
{
    out->SendShortMessage(0xB0, 7, 100);
    backend->answerOpen("JACK server not running");
    EXPECT_FALSE(waitUntilOpened(*out));
    out->setDeviceID(1);
    ASSERT_TRUE(out->OpenDevice());
    out->SendShortMessage(0xB0, 7, 101);
    ASSERT_TRUE(out->CloseDevice());
    ASSERT_TRUE(out->OpenDevice());
    backend->answerOpen({});
    ASSERT_TRUE(waitUntilOpened(*out));
    EXPECT_EQ(backend->messageCount(), 0u);
}

TEST_F(OpeningTest, AFullHoldRefusesAsAClosedPort)
{
    for (std::size_t i = 0; i < TMidiOutput::HeldLimit; ++i)
        out->SendShortMessage(0xB0, 7, static_cast<std::uint8_t>(i & 0x7F));
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 1); }, "MIDI Output device not open",
                 MidiErrorCode::NotOpen);
    backend->answerOpen({});
    ASSERT_TRUE(waitUntilOpened(*out));
    EXPECT_EQ(backend->messageCount(), TMidiOutput::HeldLimit);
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
