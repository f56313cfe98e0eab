/*
 * Checks how TMidiOutput reports a port that the backend says was lost or restored. The report is
 * made on the backend's thread, and portLost and portRestored arrive on the GUI thread carrying
 * the backend's text. While the port is lost the output stays open, but each send raises that text
 * as StackError; after the restore, sends go through. A report still queued when the port is
 * closed and another opened is dropped.
 */
#include "MemoryOutputTest.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

namespace {

using PortEventTest = MemoryOutputTest;

TEST_F(PortEventTest, ALostPortIsToldOnceAndRefusesSendsUntilItIsBack)
{
    openPort(1);
    QSignalSpy lost(out.get(), &TMidiOutput::portLost);
    QSignalSpy restored(out.get(), &TMidiOutput::portRestored);

    // The stack's thread tells; the signal comes on the GUI thread.
    std::thread stack([this] { backend->losePort("MIDI output Port B has gone"); });
    stack.join();
    // lost.wait runs the event loop, which delivers the queued report.
    ASSERT_TRUE(lost.wait(10000));
    EXPECT_EQ(lost.takeFirst().at(0).toString(), QStringLiteral("MIDI output Port B has gone"));
    EXPECT_TRUE(out->isOpen()) << "the console keeps its port and waits for it";
    expectRaises([&] { out->SendShortMessage(0xB0, 7, 100); }, "MIDI output Port B has gone",
                 MidiErrorCode::StackError);
    EXPECT_EQ(backend->messageCount(), 0u);

    backend->restorePort("MIDI output Port B is back");
    ASSERT_TRUE(restored.wait(10000));
    EXPECT_EQ(restored.takeFirst().at(0).toString(), QStringLiteral("MIDI output Port B is back"));
    out->SendShortMessage(0xB0, 7, 100);
    EXPECT_EQ(backend->messageCount(), 1u);
    // takeFirst emptied lost earlier, so zero here means the restore emitted no second portLost.
    EXPECT_EQ(lost.count(), 0);
}

TEST_F(PortEventTest, EventsAboutAPortClosedMeanwhileAreDropped)
{
    openPort(1);
    QSignalSpy lost(out.get(), &TMidiOutput::portLost);
    // Told, but still on its way when the port is closed and another opened.
    backend->losePort("MIDI output Port B has gone");
    ASSERT_TRUE(out->CloseDevice());
    openPort(0);
    // Two passes of processEvents give any queued report its chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 0);
}

} // namespace
