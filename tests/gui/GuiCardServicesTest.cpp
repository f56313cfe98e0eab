// The effects and card information dialogs of the real program under its own
// X server, with the GS synth on the console's output played by a JACK
// recorder of the test's own.
#include "FxSettingsArt.h"
#include "GuiSession.h"
#include "WaitUntil.h"
#include "MixerFileCodec.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Message = GuiSession::Message;
using ByteList = std::vector<Message>;

// These tests drive the console through GuiSession (keys and pointer moves via xdotool, window and
// accessibility queries) and check the GS system-exclusive bytes that reach the recorder.
// gsDataSet builds one data set to the effect block, openingSequence lists the eighteen that
// opening the effects dialog should send for a given table, and validDataSet checks framing,
// seven-bit data and checksum. Each test gets a fresh fixture with its own session and temporary
// directory, and must call start before openFxSettings or pointer. settle returns everything
// recorded so far, so later checks slice past earlier counts.
Message gsDataSet(unsigned char address, unsigned char value)
{
    // The address, value and checksum bytes, plus 0x41 (the 0x40 and 0x01 address bytes), must sum
    // to a multiple of 128. For address 0x33 and value 63 the sum is 179, and 179 % 128 = 51, so
    // the checksum is 77. The outer % 128 turns a would-be 128 into 0.
    const auto checksum = static_cast<unsigned char>((128 - (0x41 + address + value) % 128) % 128);
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, address, value, checksum, 0xF7};
}

// What opening the dialog sends for a table (reverb row, chorus row).
ByteList openingSequence(const EffectTable& t)
{
    // Row 0 is reverb and row 1 is chorus; the column picks the parameter.
    const auto v = [&t](int row, int column) { return t[std::size_t(row)][std::size_t(column)]; };
    // Compared with ASSERT_EQ, so the order and the repeats both count: 0x34, 0x35, 0x33, 0x3C,
    // 0x3B, 0x3A, 0x3D and 0x3E each appear twice.
    return {
        gsDataSet(0x34, v(0, 2)), gsDataSet(0x35, v(0, 3)), gsDataSet(0x33, v(0, 0)),
        gsDataSet(0x3C, v(1, 2)), gsDataSet(0x3B, v(1, 3)), gsDataSet(0x3A, v(1, 0)),
        gsDataSet(0x3D, v(1, 4)), gsDataSet(0x3E, v(1, 5)), gsDataSet(0x30, v(0, 1)),
        gsDataSet(0x34, v(0, 2)), gsDataSet(0x35, v(0, 3)), gsDataSet(0x33, v(0, 0)),
        gsDataSet(0x38, v(1, 1)), gsDataSet(0x3C, v(1, 2)), gsDataSet(0x3B, v(1, 3)),
        gsDataSet(0x3A, v(1, 0)), gsDataSet(0x3D, v(1, 4)), gsDataSet(0x3E, v(1, 5)),
    };
}

// A GS data set to the effect block whose checksum holds.
bool validDataSet(const Message& m)
{
    if (m.size() != 11 || m[0] != 0xF0 || m[10] != 0xF7)
        return false;
    const Message head{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01};
    if (!std::equal(head.begin(), head.end(), m.begin()))
        return false;
    // Bytes 1 to 9 must be seven-bit; only the F0 and F7 framing bytes may exceed 0x7F.
    for (std::size_t i = 1; i < 10; ++i)
        if (m[i] > 0x7F)
            return false;
    // Bytes 5 to 9 are 0x40, 0x01, address, value and checksum, so this mirrors the sum gsDataSet
    // builds.
    return (m[5] + m[6] + m[7] + m[8] + m[9]) % 128 == 0;
}

class GuiCardServicesTest : public ::testing::Test
{
protected:
    // Yields one X window id per matching visible window, or an empty list when none match.
    QStringList visible(const QString& title)
    {
        return m_session.tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", title})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Opens the effects dialog with Ctrl+F and waits for it to show.
    QString openFxSettings()
    {
        EXPECT_TRUE(m_session.key(QStringLiteral("ctrl+f"))) << m_session.diagnosis();
        QStringList ids;
        // Assigning inside the predicate keeps the last search result, so the found id is still
        // there after the wait ends.
        EXPECT_TRUE(waitUntil([&] { return !(ids = visible(QStringLiteral("General FX Settings"))).isEmpty(); }))
            << m_session.diagnosis();
        // An empty string when the dialog never showed; callers assert on that.
        return ids.value(0).trimmed();
    }

    bool pointer(const QString& window, const QStringList& steps)
    {
        bool ok = false;
        // Coordinates in steps are relative to the given window, and any further xdotool commands
        // are chained after the move.
        m_session.tool(QStringLiteral("xdotool"), QStringList{"mousemove", "--window", window} + steps, &ok);
        return ok;
    }

    QTemporaryDir m_files;
    GuiSession m_session;
};

TEST_F(GuiCardServicesTest, CtrlFSendsTheOpeningSequenceAndTheKnobSendsEachStep)
{
    ASSERT_TRUE(m_session.start()) << m_session.diagnosis();
    ASSERT_TRUE(m_session.settle().empty());

    const QString dialog = openFxSettings();
    ASSERT_FALSE(dialog.isEmpty());
    const EffectTable zeros{};
    // The default table is all zeros, so the opening sequence carries value 0 throughout.
    m_session.waitForMessages(18);
    ByteList got = m_session.settle();
    ASSERT_EQ(got, openingSequence(zeros)) << m_session.diagnosis();
    for (const Message& m : got)
        EXPECT_TRUE(validDataSet(m));

    // Ctrl+F again: no second dialog, nothing sent.
    ASSERT_TRUE(m_session.key(QStringLiteral("ctrl+f")));
    // settle returns the whole history, so a count still at 18 means the second Ctrl+F sent
    // nothing.
    EXPECT_EQ(m_session.settle().size(), 18u);
    EXPECT_EQ(visible(QStringLiteral("General FX Settings")).size(), 1);

    // The reverb level knob turned by hand from 12 o'clock to 3 o'clock.
    const QRect knob = FxSettingsArt::controlRect(FxSettingsArt::Slot::ReverbLevel);
    // Offsets are from the knob's top-left, in the dialog's coordinates.
    const auto at = [&knob](int x, int y) {
        return QStringList{QString::number(knob.left() + x), QString::number(knob.top() + y)};
    };
    ASSERT_TRUE(pointer(dialog, at(9, 1) + QStringList{"mousedown", "1"}));
    for (const QStringList& step : {at(15, 3), at(17, 9)}) {
        // The pauses let each move arrive as its own pointer report.
        QThread::msleep(40);
        ASSERT_TRUE(pointer(dialog, step));
    }
    QThread::msleep(40);
    ASSERT_TRUE(pointer(dialog, at(17, 9) + QStringList{"mouseup", "1"}));
    m_session.waitForMessages(18 + 3);
    got = m_session.settle();
    // Skips the 18 opening messages.
    const ByteList turned(got.begin() + 18, got.end());
    ASSERT_GE(turned.size(), 2u) << "press and release at least";
    EXPECT_EQ(turned.front(), gsDataSet(0x33, 63)) << "12 o'clock: half of 0..127";
    EXPECT_EQ(turned.back(), gsDataSet(0x33, 105)) << "3 o'clock";
    for (const Message& m : turned) {
        EXPECT_TRUE(validDataSet(m));
        EXPECT_EQ(m[7], 0x33) << "the reverb level, nothing else";
        // The knob moves in steps of 21 from 63: press at 63, one step gives 84, the release at 3
        // o'clock gives 105.
        EXPECT_TRUE(m[8] == 63 || m[8] == 84 || m[8] == 105) << int(m[8]);
    }
    EXPECT_EQ(m_session.dropped(), 0);
}

TEST_F(GuiCardServicesTest, WithoutACardDriverNothingIsSentAndNoCardIsFound)
{
    GuiSession::Options options;
    options.accessibility = true;
    options.settings = {QStringLiteral("cardDriver=none")};
    ASSERT_TRUE(m_session.start(options)) << m_session.diagnosis();

    const QString dialog = openFxSettings();
    ASSERT_FALSE(dialog.isEmpty());
    const QRect knob = FxSettingsArt::controlRect(FxSettingsArt::Slot::ReverbLevel);
    ASSERT_TRUE(pointer(dialog, {QString::number(knob.left() + 9), QString::number(knob.top() + 1),
                                 "click", "1"}));
    EXPECT_TRUE(m_session.settle().empty());

    // Help > System Information...
    ASSERT_TRUE(m_session.key(QStringLiteral("alt+h")));
    // Gives the Help menu time to open before the accelerator key is pressed.
    QThread::msleep(300);
    m_session.tool(QStringLiteral("xdotool"), {"key", "s"});
    ASSERT_TRUE(waitUntil([&] { return !visible(QStringLiteral("System Information")).isEmpty(); }))
        << m_session.diagnosis();
    bool ok = false;
    const QString roles = m_session.accessible({"role", "No ZPK64 Soundcard found."}, &ok);
    EXPECT_TRUE(ok) << m_session.error().toStdString();
    EXPECT_TRUE(roles.contains("No ZPK64 Soundcard found.:label")) << roles.toStdString();
    EXPECT_TRUE(m_session.settle().empty());
}

TEST_F(GuiCardServicesTest, EffectBytesOf200AreCorrectedOnLoadAndNeverLeave)
{
    MixerSetup setup = MixerSetup::defaults();
    // 200 is beyond seven bits in every column of both rows.
    for (auto& row : setup.EffectSettings)
        row.fill(200);
    const QString file = m_files.filePath(QStringLiteral("effects.qzf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MixerFileCodec::write(setup));
    }
    GuiSession::Options options;
    options.accessibility = true;
    options.arguments = {file};
    ASSERT_TRUE(m_session.start(options)) << m_session.diagnosis();
    // The messages the loaded file's refresh sends; the opening sequence is counted after them.
    const std::size_t refresh = m_session.settle(1500).size();
    ASSERT_GT(refresh, 0u) << "the file's refresh";

    bool ok = false;
    const QString status =
        m_session.accessible({"role", "Mixer File loaded (10 values out of range were corrected)"}, &ok);
    EXPECT_TRUE(ok) << m_session.error().toStdString() << status.toStdString();

    ASSERT_FALSE(openFxSettings().isEmpty());
    m_session.waitForMessages(refresh + 18);
    const ByteList all = m_session.settle();
    ASSERT_EQ(all.size(), refresh + 18) << m_session.diagnosis();
    const ByteList opened(all.begin() + std::ptrdiff_t(refresh), all.end());
    EffectTable corrected;
    // Ten bytes corrected, four in row 0 and six in row 1; column 1 becomes 7 and the rest 127.
    // Row 0 keeps 200 in columns 4 and 5, which openingSequence never reads, so no byte above 0x7F
    // is sent.
    corrected[0] = {127, 7, 127, 127, 200, 200};
    corrected[1] = {127, 7, 127, 127, 127, 127};
    EXPECT_EQ(opened, openingSequence(corrected));
    for (const Message& m : opened)
        EXPECT_TRUE(validDataSet(m)) << "no data byte above 0x7F";
}

} // namespace
