/*
 * Tests the strips' oscillator buttons, the shared timer that drives them and the oscillator
 * settings box. startWith writes a settings file holding the enableOscillators value being tested,
 * starts the console and discards the startup output. Clicking a strip's button toggles that
 * strip's oscillator. The timer runs while any oscillator is on, and its ticks send controller
 * messages. Those arrive asynchronously, so the tests wait for them with waitForSent. The box is
 * opened through the oscillator popup menu as a modal, so its checks run in an onNextModal
 * handler.
 */
#include "ChannelControlsFixture.h"
#include "OscPopupMenu.h"
#include "OscillatorSection.h"
#include "TBitCheckBox.h"
#include "TOscBox.h"
#include "TThreadTimer.h"

#include <QAction>
#include <QFile>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

// Strips are counted from 1 in the test names, as the user counts them, and
// from 0 in the code.
namespace {

class OscillatorTest : public ConsoleFixture
{
protected:
    // A console whose settings file holds `setting` as enableOscillators
    // (none at all when empty).
    void startWith(const QByteArray& setting)
    {
        QFile conf(settingsFile());
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // The file is written before start() so the console reads it at startup.
        conf.write("[General]\nVersion=220199060\n");
        if (!setting.isEmpty())
            conf.write("enableOscillators=" + setting + "\n");
        conf.close();
        start();
        // Clearing here keeps messages sent during startup out of every expectation.
        clearSent();
    }
    OscillatorSection& osc() { return *m_form->oscillators(); }
    TThreadTimer& timer() { return *m_form->Timer; }
    void click(int s) { QTest::mouseClick(osc().button(s), Qt::LeftButton); }
    bool waitForSent(std::size_t count)
    {
        // Oscillator messages come from timer ticks, so this polls for up to 10 s instead of
        // checking at once.
        return QTest::qWaitFor([&] { return sent().size() >= count; }, 10000);
    }
};

struct EnableCase
{
    const char* name;
    QByteArray setting;
    bool enabled;
};

class OscillatorEnabling : public OscillatorTest, public ::testing::WithParamInterface<EnableCase>
{
};

// Disabled unless the setting says true; a disabled button does nothing.
TEST_P(OscillatorEnabling, ButtonsAndMenuItemFollowTheSetting)
{
    const EnableCase& c = GetParam();
    startWith(c.setting);
    for (int s = 0; s < StripCount; ++s)
        EXPECT_EQ(osc().button(s)->isEnabled(), c.enabled) << "strip " << s + 1;
    EXPECT_EQ(osc().popupMenu()->OscillatorSettings1->isEnabled(), c.enabled);
    const QString before = statusText();
    click(0);
    // Clicking starts the timer and changes the status line only when the buttons are enabled.
    EXPECT_EQ(timer().Enabled(), c.enabled);
    EXPECT_EQ(statusText() != before, c.enabled);
}

// Only "true" and "1" enable the oscillators. An absent setting, "false" and any other text leave
// them disabled.
INSTANTIATE_TEST_SUITE_P(Cases, OscillatorEnabling,
                         ::testing::Values(EnableCase{"Absent", {}, false},
                                           EnableCase{"False", "false", false},
                                           EnableCase{"Garbage", "yes please", false},
                                           EnableCase{"True", "true", true},
                                           EnableCase{"One", "1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OscillatorTest, AClickStartsTheWaveAndASecondStopsItAndTheTimer)
{
    startWith("true");
    editStrip(0, [](StripSettings& r) {
        r.OscInterval = 5;
        r.OscController = 1;
        r.OscMin = 0;
        r.OscMax = 126;
    });
    click(0);
    EXPECT_EQ(statusText(), "Oscillator on Channel: 1 - on");
    EXPECT_TRUE(osc().button(0)->Checked());
    EXPECT_TRUE(timer().Enabled());
    ASSERT_TRUE(waitForSent(3));
    // With interval 5, controller 1 and range 0..126, the first three ticks send 0, 8 and 16 on
    // channel 1.
    const ByteList wave = sent();
    EXPECT_EQ(ByteList(wave.begin(), wave.begin() + 3),
              (ByteList{cc(0, 1, 0), cc(0, 1, 8), cc(0, 1, 16)}));

    click(0);
    EXPECT_EQ(statusText(), "Oscillator on Channel: 1 - off");
    EXPECT_FALSE(osc().button(0)->Checked());
    EXPECT_FALSE(timer().Enabled());
    const std::size_t stopped = sent().size();
    // Waiting 100 ms after the second click shows that no tick is still sending.
    QTest::qWait(100);
    EXPECT_EQ(sent().size(), stopped);
}

TEST_F(OscillatorTest, TheTimerRunsWhileAnyStripsOscillatorIsOn)
{
    startWith("true");
    // Strips 7 and 4 are turned on, then strip 4 is turned off. The timer keeps running for strip
    // 7 and stops only once strip 7 is off too.
    click(6);
    click(3);
    click(3);
    EXPECT_EQ(statusText(), "Oscillator on Channel: 4 - off");
    EXPECT_TRUE(timer().Enabled());
    click(6);
    EXPECT_EQ(statusText(), "Oscillator on Channel: 7 - off");
    EXPECT_FALSE(timer().Enabled());
}

// The settings box opens below the strip's button with its values; a
// running oscillator follows the bar while the box is open (its ticks run
// inside the box's own loop), and the box's last values stay.
TEST_F(OscillatorTest, TheSettingsBoxEditsTheStripWhileItsOscillatorRuns)
{
    startWith("true");
    editStrip(2, [](StripSettings& r) {
        r.OscInterval = 1;
        r.OscController = 11;
        r.OscMin = 20;
        r.OscMax = 40;
    });
    click(2);
    ASSERT_TRUE(waitForSent(1));

    osc().OscPopupMenuPopup(2);
    EXPECT_EQ(statusText(), "Oscillator Settings");
    EXPECT_EQ(osc().popupMenu()->Tag, 2);
    bool seen = false;
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<TOscBox*>(w);
        ASSERT_NE(box, nullptr);
        seen = true;
        // Strip index 2's box appears at the frame corner plus (15 + 2 * 40, 92), matching
        // TOscBox::position.
        EXPECT_EQ(box->pos(), m_form->frameGeometry().topLeft() + QPoint(15 + 80, 42 + 50));
        EXPECT_EQ(box->shown(), (OscSettings{1, 11, 20, 40}));
        box->TrackBar1->setValue(3);
        EXPECT_EQ(strip(2).OscInterval, 3);
        const std::size_t before = sent().size();
        // More than one new message while the modal box is open shows that the ticks keep running
        // inside its event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent().size() > before + 1; }, 10000));
        // SpinEdit1 holds the controller. Closing applies it, so strip 2 ends with controller 12
        // and the interval of 3 set from the bar.
        box->SpinEdit1->setValue(12);
        box->close();
    });
    osc().popupMenu()->OscillatorSettings1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(strip(2).OscInterval, 3);
    EXPECT_EQ(strip(2).OscController, 12);
    EXPECT_TRUE(timer().Enabled());
}

} // namespace
