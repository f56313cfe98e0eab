// The oscillator of strip 1 in the program itself, with the oscillators
// enabled in its settings and a mixer file giving strip 1 its wave: a click
// on its button puts the wave on the wire, a second click stops it.
#include "GuiSession.h"
#include "PanelPoints.h"
#include "WaitUntil.h"
#include "WireBytes.h"
#include "MixerFileCodec.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {


TEST(GuiOscillator, AClickSendsTheWaveFiftyMsApartAndASecondClickStopsIt)
{
    QTemporaryDir dir;
    MixerSetup setup = MixerSetup::defaults();
    StripSettings& strip1 = setup.Strips[0];
    strip1.OscInterval = 5;
    strip1.OscController = 1;
    strip1.OscMin = 0;
    strip1.OscMax = 126;
    const QString file = dir.filePath(QStringLiteral("wave.qzf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(MixerFileCodec::write(setup));
    out.close();

    GuiSession session;
    GuiSession::Options options;
    options.arguments = {file};
    options.settings = {QStringLiteral("enableOscillators=true")};
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.diagnosis();
    // The file's refresh comes first.
    session.waitForMessages(1);
    const std::size_t refresh = session.settle().size();
    ASSERT_GT(refresh, 0u) << session.diagnosis();

    ASSERT_TRUE(session.click(OscButton1)) << session.diagnosis();
    // The first of nine messages, then the ninth: eight waits of five ticks,
    // each at least 10 ms.
    ASSERT_TRUE(waitUntil([&] { return session.messages().size() > refresh; })) << session.diagnosis();
    QElapsedTimer wave;
    wave.start();
    ASSERT_TRUE(waitUntil([&] { return session.messages().size() >= refresh + 9; }))
        << session.diagnosis();
    const qint64 eightGaps = wave.elapsed();
    const Messages all = session.messages();
    const Messages first9(all.begin() + std::ptrdiff_t(refresh), all.begin() + std::ptrdiff_t(refresh + 9));
    const Messages want{cc(0, 1, 0),  cc(0, 1, 8),  cc(0, 1, 16), cc(0, 1, 24), cc(0, 1, 32),
                        cc(0, 1, 39), cc(0, 1, 47), cc(0, 1, 55), cc(0, 1, 63)};
    EXPECT_EQ(first9, want) << hex(first9);
    // About 50 ms apart: never closer (less a JACK period of slack), and not
    // stalled.
    EXPECT_GE(eightGaps, 8 * 50 - 60);
    EXPECT_LT(eightGaps, 8 * 50 * 5);
    bool ok = false;
    EXPECT_EQ(session.accessible({"said", "Status"}, &ok).trimmed(),
              QStringLiteral("Status=Oscillator on Channel: 1 - on"));

    ASSERT_TRUE(session.click(OscButton1)) << session.diagnosis();
    const std::size_t stopped = session.settle(300).size();
    QThread::msleep(300);
    EXPECT_EQ(session.messages().size(), stopped) << "the wave goes on after the second click";
    EXPECT_EQ(session.accessible({"said", "Status"}, &ok).trimmed(),
              QStringLiteral("Status=Oscillator on Channel: 1 - off"));
    EXPECT_EQ(session.dropped(), 0);
}

} // namespace
