#include "ControllerSurface.h"

#include "EffectSink.h"
#include "FeedbackSink.h"
#include "MessageKinds.h"
#include "MidiSink.h"
#include "Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<int>;

class RecordingSink : public MidiSink
{
public:
    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        sent.push_back({status, data1, data2});
        return {};
    }
    std::vector<Bytes> sent;
};

// The effect parameters the Mixer hands to the card, as (parameter, value).
class RecordingEffects : public EffectSink
{
public:
    void setEffectParameter(std::uint32_t parameter, std::uint32_t value) override
    {
        sent.push_back({int(parameter), int(value)});
    }
    std::vector<Bytes> sent;
};

// What reached the controller's feedback port, with the test clock's time.
class RecordingFeedback : public FeedbackSink
{
public:
    explicit RecordingFeedback(const std::int64_t& now) : m_now(now) {}
    void sendFeedback(std::uint32_t message) override { sent.push_back({m_now, message}); }
    struct Entry
    {
        std::int64_t at;
        std::uint32_t message;
    };
    std::vector<Entry> sent;

private:
    const std::int64_t& m_now;
};

std::uint32_t cc(int channel, int number, int value)
{
    return std::uint32_t(0xB0 | channel) | std::uint32_t(number << 8) | std::uint32_t(value << 16);
}

class ControllerSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mixer.ResetValuesToDefault(MixerAspect::All);
        surface.setClock([this] { return now; });
        surface.setFeedbackSink(&feedback);
        synth.sent.clear();
    }
    void send(std::vector<std::uint32_t> messages) { surface.receive(messages); }
    void bindCc(const char* control, int number, TakeoverMode mode = TakeoverMode::Jump)
    {
        surface.bind({QString::fromLatin1(control), {CC, 0, std::uint8_t(number)}, mode});
    }

    std::int64_t now = 1000;
    RecordingSink synth;
    Mixer mixer{synth};
    RecordingFeedback feedback{now};
    ControllerSurface surface{mixer};
};

TEST_F(ControllerSurfaceTest, LearnBindsTheNextMessageAndSaysSo)
{
    QString ended = "none";
    QObject::connect(&surface, &ControllerSurface::learnEnded, [&](const QString& c) { ended = c; });
    surface.startLearn("Fader 3");
    send({0x00403C80, cc(0, 7, 100)}); // a note-off is no gesture; the CC is
    EXPECT_EQ(ended, "Fader 3");
    EXPECT_EQ(mixer.status().text(), QString::fromUtf8("Fader 3 \u2190 CC 7, channel 1"));
    ASSERT_NE(surface.bindings().findControl("Fader 3"), nullptr);
    EXPECT_TRUE(synth.sent.empty()) << "the learned message itself moves nothing";

    // Learning it for another control moves the binding.
    surface.startLearn("Knob 5");
    send({cc(0, 7, 1)});
    EXPECT_EQ(surface.bindings().findControl("Fader 3"), nullptr);
    EXPECT_EQ(surface.bindings().findMessage({CC, 0, 7})->control, "Knob 5");

    surface.startLearn("Pan 1");
    surface.cancelLearn();
    EXPECT_EQ(ended, "");
    send({cc(0, 9, 1)});
    EXPECT_EQ(surface.bindings().findControl("Pan 1"), nullptr) << "cancelled learn binds nothing";
}

TEST_F(ControllerSurfaceTest, ABoundMessageIsTheGesture)
{
    bindCc("Fader 3", 7);
    send({cc(0, 7, 100), cc(0, 8, 50), 0x0005C0}); // unbound and other messages are ignored
    RecordingSink byHand;
    Mixer reference(byHand);
    reference.ResetValuesToDefault(MixerAspect::All);
    byHand.sent.clear();
    reference.moveFader(2, 100);
    EXPECT_EQ(synth.sent, byHand.sent);
    EXPECT_EQ(mixer.status().text(), reference.status().text());
    EXPECT_EQ(mixer.fader(2).position, 100);
}

TEST_F(ControllerSurfaceTest, PickUpWaitsForTheControllerToReachTheFader)
{
    bindCc("Fader 1", 7, TakeoverMode::PickUp);
    mixer.moveFader(0, 64);
    synth.sent.clear();
    send({cc(0, 7, 10)});
    send({cc(0, 7, 40)});
    EXPECT_EQ(mixer.fader(0).position, 64);
    EXPECT_TRUE(synth.sent.empty());
    send({cc(0, 7, 70)});
    EXPECT_EQ(mixer.fader(0).position, 70);

    // Caught inside one burst: the values on the way count, not only the last.
    mixer.moveFader(0, 102);
    send({cc(0, 7, 101), cc(0, 7, 110)});
    EXPECT_EQ(mixer.fader(0).position, 110);
    send({cc(0, 7, 80), cc(0, 7, 90), cc(0, 7, 85)});
    EXPECT_EQ(mixer.fader(0).position, 85);
}

TEST_F(ControllerSurfaceTest, ButtonsSwitchOnAPress)
{
    surface.bind({"Mute 2", {Note, 0, 36}, TakeoverMode::PickUp});
    send({0x7F2490}); // press
    EXPECT_TRUE(mixer.controls(1).muteLit);
    send({0x002480, 0x002490}); // release, as note-off and as velocity 0
    EXPECT_TRUE(mixer.controls(1).muteLit);
    send({0x7F2490, 0x7F2490}); // two presses in one burst: both count
    EXPECT_TRUE(mixer.controls(1).muteLit);
    EXPECT_TRUE(feedback.sent.empty()) << "the controller's own presses are not echoed";
    // A solo elsewhere mutes strip 2: its LED follows.
    mixer.mute(1, false);
    now += 100;
    mixer.solo(0, true);
    ASSERT_FALSE(feedback.sent.empty());
    EXPECT_EQ(feedback.sent.back().message, 0x7F2490u);
}

TEST_F(ControllerSurfaceTest, AnOscillatorButtonSwitchesOnlyWhileTheWindowEnablesIt)
{
    surface.bind({"Oscillator 3", {Note, 0, 40}, TakeoverMode::PickUp});
    send({0x7F2890});
    EXPECT_FALSE(mixer.oscillatorOn(2)) << "the window's button is disabled";
    surface.setOscillatorsEnabled(true);
    send({0x7F2890});
    EXPECT_TRUE(mixer.oscillatorOn(2));
    send({0x7F2890});
    EXPECT_FALSE(mixer.oscillatorOn(2));
    EXPECT_TRUE(feedback.sent.empty()) << "the controller's own presses are not echoed";
    // Switched from the window: the controller's LED follows.
    now += 100;
    mixer.switchOscillator(2, true);
    ASSERT_FALSE(feedback.sent.empty());
    EXPECT_EQ(feedback.sent.back().message, 0x7F2890u);
}

TEST_F(ControllerSurfaceTest, FeedbackFollowsOtherChangesPacedAndWithoutEcho)
{
    bindCc("Fader 3", 7);
    bindCc("Fader 4", 8);
    mixer.setGroup(2, 1);
    mixer.setGroup(3, 1);
    feedback.sent.clear();

    // The controller moves fader 3: its group moves fader 4, which is told;
    // fader 3 is not echoed.
    send({cc(0, 7, 90)});
    ASSERT_EQ(feedback.sent.size(), 1u);
    EXPECT_EQ(feedback.sent[0].message & 0xFFFF, 0x08B0u);
    EXPECT_EQ(int(feedback.sent[0].message >> 16), mixer.fader(3).position);

    // Moves by hand within one 10 ms window: one now, the last one when due.
    feedback.sent.clear();
    now += 50;
    for (int v : {10, 20, 30, 40}) {
        mixer.setGroup(2, 0);
        mixer.moveFader(2, v);
        now += 2;
    }
    ASSERT_EQ(feedback.sent.size(), 1u);
    EXPECT_EQ(feedback.sent[0].message, cc(0, 7, 10));
    now += 10;
    surface.sendDueFeedback();
    ASSERT_EQ(feedback.sent.size(), 2u);
    EXPECT_EQ(feedback.sent[1].message, cc(0, 7, 40));
    EXPECT_GE(feedback.sent[1].at - feedback.sent[0].at, 10);

    // A whole setup applied and refreshed (a file load) tells every bound control.
    feedback.sent.clear();
    now += 100;
    MixerSetup setup = mixer.captureSetup();
    setup.Strips[2].FaderValue = 11;
    setup.Strips[3].FaderValue = 12;
    mixer.applySetup(setup);
    mixer.UpdateControls(MixerAspect::All);
    ASSERT_EQ(feedback.sent.size(), 2u);
    EXPECT_EQ(feedback.sent[0].message, cc(0, 7, 11));
    EXPECT_EQ(feedback.sent[1].message, cc(0, 8, 12));
}

TEST_F(ControllerSurfaceTest, TheControllersOwnMoveDropsFeedbackStillWaiting)
{
    bindCc("Fader 3", 7);
    mixer.moveFader(2, 10); // told at once
    now += 2;
    mixer.moveFader(2, 20); // waits for its 10 ms
    send({cc(0, 7, 90)});   // the controller moves the fader before then
    now += 20;
    surface.sendDueFeedback();
    ASSERT_EQ(feedback.sent.size(), 1u) << "20 would pull the controller back from 90";
    EXPECT_EQ(feedback.sent[0].message, cc(0, 7, 10));
    EXPECT_EQ(mixer.fader(2).position, 90);

    // Moved by hand again later: told as before.
    mixer.moveFader(2, 30);
    ASSERT_EQ(feedback.sent.size(), 2u);
    EXPECT_EQ(feedback.sent[1].message, cc(0, 7, 30));
}

TEST_F(ControllerSurfaceTest, ASweepLeavesTheFaderAtItsLastValue)
{
    bindCc("Fader 3", 7);
    // 500 values in bursts as the input hands them over; the last one counts.
    std::vector<std::uint32_t> sweep;
    for (int i = 0; i < 500; ++i)
        sweep.push_back(cc(0, 7, (i * 7) % 127));
    const int last = (499 * 7) % 127;
    for (std::size_t at = 0; at < sweep.size(); at += 50) {
        surface.receive(std::span(sweep).subspan(at, 50));
        EXPECT_EQ(mixer.fader(2).position, int((sweep[at + 49] >> 16) & 0x7F));
    }
    EXPECT_EQ(mixer.fader(2).position, last);
    EXPECT_EQ(synth.sent.size(), 10u) << "one move per burst";
    EXPECT_EQ(synth.sent.back(), (Bytes{0xB0 + 2, 7, last}));
    EXPECT_TRUE(feedback.sent.empty());
}

TEST_F(ControllerSurfaceTest, ForgetStopsBothWays)
{
    bindCc("Fader 3", 7);
    EXPECT_TRUE(surface.forget("Fader 3"));
    send({cc(0, 7, 99)});
    mixer.moveFader(2, 5);
    EXPECT_NE(mixer.fader(2).position, 99);
    EXPECT_TRUE(feedback.sent.empty());
}

TEST_F(ControllerSurfaceTest, EffectControlsSetTheirByteAsTheDialogDoes)
{
    // Each of the effects dialog's controls by its name: the controller's
    // value (a program takes the 7-bit scale in eight steps), the byte it
    // sets, and the start it moves from.
    struct Case
    {
        const char* control;
        int row, column;
        int controller;
        int expected;
        int start;
    };
    const Case cases[] = {
        {"Reverb program", 0, 1, 127, 7, 0}, {"Reverb time", 0, 2, 100, 100, 0},
        {"Reverb feedback", 0, 3, 5, 5, 0},  {"Reverb level", 0, 0, 127, 127, 0},
        {"Chorus program", 1, 1, 73, 4, 0},  {"Chorus delay", 1, 2, 64, 64, 0},
        {"Chorus feedback", 1, 3, 1, 1, 0},  {"Chorus level", 1, 0, 90, 90, 0},
        {"Chorus rate", 1, 4, 0, 0, 9},      {"Chorus depth", 1, 5, 126, 126, 0},
    };
    ASSERT_EQ(MixerControls::effects().size(), int(std::size(cases)));
    RecordingEffects card;
    mixer.setEffectSink(&card);
    RecordingSink handSynth;
    Mixer byHand(handSynth);
    byHand.ResetValuesToDefault(MixerAspect::All);
    RecordingEffects handCard;
    byHand.setEffectSink(&handCard);
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_TRUE(MixerControls::effects().contains(c.control));
        bindCc(c.control, number);
        mixer.setEffect(c.row, c.column, std::uint8_t(c.start));
        byHand.setEffect(c.row, c.column, std::uint8_t(c.start));
        card.sent.clear();
        handCard.sent.clear();
        synth.sent.clear();
        feedback.sent.clear();
        now += 100;

        send({cc(0, number, c.controller)});
        byHand.setEffect(c.row, c.column, std::uint8_t(c.expected)); // the dialog's gesture
        EXPECT_EQ(int(mixer.effectSettings()[std::size_t(c.row)][std::size_t(c.column)]), c.expected);
        EXPECT_EQ(card.sent, handCard.sent);
        EXPECT_EQ(card.sent.size(), 1u);
        EXPECT_TRUE(synth.sent.empty()) << "no channel message";
        EXPECT_EQ(mixer.status().text(), byHand.status().text());
        EXPECT_TRUE(feedback.sent.empty()) << "the controller's own move is not echoed";
        ++number;
    }
    mixer.setEffectSink(nullptr);
}

TEST_F(ControllerSurfaceTest, EffectControlsPickUpAndFollowAFileLoad)
{
    surface.bind({"Reverb level", {CC, 0, 20}, TakeoverMode::PickUp});
    surface.bind({"Chorus program", {CC, 0, 21}, TakeoverMode::PickUp});
    feedback.sent.clear();

    // A file load sets both: each is told at once, the program on the
    // controller's scale.
    MixerSetup setup = mixer.captureSetup();
    setup.EffectSettings[0][0] = 80;
    setup.EffectSettings[1][1] = 5;
    mixer.applySetup(setup);
    ASSERT_EQ(feedback.sent.size(), 2u);
    EXPECT_EQ(feedback.sent[0].message, cc(0, 20, 80));
    EXPECT_EQ(feedback.sent[1].message, cc(0, 21, 91));

    // Pick-up: the controller far below moves nothing until it reaches 80.
    feedback.sent.clear();
    send({cc(0, 20, 10)});
    EXPECT_EQ(mixer.effectSettings()[0][0], 80);
    send({cc(0, 20, 85)});
    EXPECT_EQ(mixer.effectSettings()[0][0], 85);
    send({cc(0, 21, 127)});
    EXPECT_EQ(mixer.effectSettings()[1][1], 5) << "not picked up without crossing";
    send({cc(0, 21, 0), cc(0, 21, 110)});
    EXPECT_EQ(mixer.effectSettings()[1][1], 6);
    EXPECT_TRUE(feedback.sent.empty()) << "no echo";

    // Set by hand (the dialog) within 10 ms: the last value follows when due.
    now += 100;
    mixer.setEffect(0, 0, 30);
    now += 2;
    mixer.setEffect(0, 0, 31);
    ASSERT_EQ(feedback.sent.size(), 1u);
    EXPECT_EQ(feedback.sent[0].message, cc(0, 20, 30));
    now += 10;
    surface.sendDueFeedback();
    ASSERT_EQ(feedback.sent.size(), 2u);
    EXPECT_EQ(feedback.sent[1].message, cc(0, 20, 31));
}

} // namespace
