// The controller in a started console on memory ports: learn through a
// control's popup, Escape, what reaches the synth, the bindings dialog, and a
// restart.
#include "ConsoleFixture.h"
#include "ControllerPorts.h"
#include "LearnMidiActions.h"
#include "MainMenu.h"
#include "MemoryMidiBackend.h"
#include "MemoryMidiInputBackend.h"
#include "Mixer.h"
#include "MixerControls.h"
#include "QtPrinters.h"
#include "TBindingsBox.h"
#include "TFXSettingsBox.h"
#include "TForm1.h"
#include "TXSpinSlider.h"
#include "UpDownControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a console whose synth output, controller input and controller feedback output are memory
// ports. `SetUp` names the controller ports "Knob Box" in the settings before each `start()`.
// `stop()` followed by `start()` therefore builds a new form from the same settings file, which
// acts as a restart.
class ControllerConsoleTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // This `QSettings` object is destroyed when `SetUp` returns, so the file is written before
        // any `start()` reads it.
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("controllerInputName", "Knob Box");
        s.setValue("controllerFeedbackName", "Knob Box");
        s.setValue("enableOscillators", true);
    }
    void start()
    {
        // The raw pointers are taken before the `unique_ptr`s move into the options. The form then
        // owns the ports, and the pointers stay valid only until `m_form` is reset.
        auto synth = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Synth"});
        m_synth = synth.get();
        auto controller = std::make_unique<MemoryMidiInputBackend>(std::vector<std::string>{"Knob Box"});
        m_controller = controller.get();
        auto feedback = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Knob Box"});
        m_feedback = feedback.get();
        ConsoleOptions options;
        options.backend = std::move(synth);
        options.controllerInputBackend = std::move(controller);
        options.feedbackBackend = std::move(feedback);
        options.settingsFile = settingsFile();
        options.splash = false;
        // No-op handlers for warnings and file-type registration, so a start shows no message box.
        options.warn = [](const QString&, const QString&) {};
        options.registerFiletype = [](bool) { return QString(); };
        m_form = std::make_unique<TForm1>(std::move(options));
        m_form->FormCreate();
        m_form->show();
    }
    void stop()
    {
        if (m_form)
            m_form->close();
        m_form.reset();
    }
    QString status() const { return statusText(); }
    // Returns the first child widget whose accessible name matches exactly, or nullptr.
    QWidget* control(const QString& name) const
    {
        for (QWidget* w : m_form->findChildren<QWidget*>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }
    // Opens `name`'s popup as the menu key does and returns it.
    QMenu* popupOf(const QString& name)
    {
        QWidget* w = control(name);
        if (!w)
            return nullptr;
        // Emitting the signal directly opens the popup that the control's custom context menu
        // would show. The popup is then found as a visible `QMenu` child of the form; if several
        // are visible, the last one found wins.
        emit w->customContextMenuRequested(QPoint(2, 2));
        QMenu* shown = nullptr;
        for (QMenu* m : m_form->findChildren<QMenu*>())
            if (m->isVisible())
                shown = m;
        return shown;
    }
    static QAction* item(QMenu* menu, const char* text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }
    // `ASSERT_TRUE` in a void helper ends only this helper, not the calling test.
    void controllerSends(Bytes message) { ASSERT_TRUE(m_controller->inject(message)); }

    MemoryMidiBackend* m_synth = nullptr;
    MemoryMidiInputBackend* m_controller = nullptr;
    MemoryMidiBackend* m_feedback = nullptr;
};

TEST_F(ControllerConsoleTest, LearnFromThePopupEscapeCancelsAndTheBindingHoldsAfterARestart)
{
    start();
    // Every kind of control offers both items; nothing bound, nothing to forget.
    for (const char* name :
         {"Fader 3", "Knob 37", "Group 3", "Pan 3", "Mute 3", "Solo 3", "Oscillator 3"}) {
        SCOPED_TRACE(name);
        QMenu* menu = popupOf(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(item(menu, "Learn MIDI"), nullptr);
        ASSERT_NE(item(menu, "Forget MIDI"), nullptr);
        // Forget stays disabled while the control has no binding.
        EXPECT_FALSE(item(menu, "Forget MIDI")->isEnabled());
        menu->close();
    }

    QMenu* menu = popupOf("Fader 3");
    item(menu, "Learn MIDI")->trigger();
    menu->close();
    EXPECT_EQ(status(), "Learn MIDI for Fader 3: move a control on the controller (Escape cancels)");
    // Escape goes to the form while learning is pending, and cancels it.
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    EXPECT_EQ(status(), "Learn MIDI cancelled");
    controllerSends({0xB0, 7, 0});
    // Gives the memory input time to deliver the message. The binding list must still be empty,
    // because learning had already been cancelled.
    QTest::qWait(50);
    EXPECT_TRUE(m_form->controller()->surface().bindings().isEmpty());

    menu = popupOf("Fader 3");
    item(menu, "Learn MIDI")->trigger();
    menu->close();
    controllerSends({0xB0, 7, 0});
    QTRY_COMPARE(status(), QString::fromUtf8("Fader 3 \u2190 CC 7, channel 1"));

    // A bound message is the gesture: the fader's bytes go to the synth, and
    // nothing of the controller's own messages does.
    m_synth->clearMessages();
    m_feedback->clearMessages();
    // `fader(2)` is the zero-based index of "Fader 3". Its synth messages use status 0xB2, which
    // is channel 3.
    const int at = m_form->mixer().fader(2).position;
    controllerSends({0xB0, 7, std::uint8_t(at)}); // reaches the fader: picked up
    controllerSends({0xB0, 7, 90});
    QTRY_COMPARE(m_form->mixer().fader(2).position, 90);
    EXPECT_EQ(m_synth->messages().back(), (Bytes{0xB2, 7, 90}));
    for (const Bytes& m : m_synth->messages())
        EXPECT_EQ(m[0], 0xB2);
    EXPECT_TRUE(m_feedback->messages().empty()) << "no echo";

    // Moved with the mouse's operation: the controller hears it.
    m_form->mixer().moveFader(2, 40);
    ASSERT_FALSE(m_feedback->messages().empty());
    EXPECT_EQ(m_feedback->messages().back(), (Bytes{0xB0, 7, 40}));

    stop();
    start();
    // After the restart, the binding is read back from the settings file.
    const ControlBinding* b = m_form->controller()->surface().bindings().findControl("Fader 3");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->message.text(), "CC 7, channel 1");
}

TEST_F(ControllerConsoleTest, TheBindingsListShowsAndDeletesFromTheKeyboard)
{
    start();
    ControllerSurface& surface = m_form->controller()->surface();
    // Channel numbers are zero-based here, so channel 9 is listed as "channel 10" and channel 0 as
    // "channel 1".
    surface.bind({"Solo 2", {ControlMessage::Kind::Note, 9, 36}, TakeoverMode::PickUp});
    surface.bind({"Fader 1", {ControlMessage::Kind::ControlChange, 0, 7}, TakeoverMode::Jump});
    QStringList shown;
    QString afterDelete;
    QString takeover;
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<TBindingsBox*>(w);
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = box->List->topLevelItem(i);
            shown << it->text(0) + " | " + it->text(1) + " | " + it->text(2);
        }
        box->List->setFocus();
        // Row 0 is "Fader 1", because the list follows panel order and not binding order. The
        // takeover box shows that row's mode.
        box->List->setCurrentItem(box->List->topLevelItem(0));
        takeover = box->cmbTakeover->currentText();
        QTest::keyClick(box->List, Qt::Key_Delete);
        afterDelete = box->List->topLevelItem(0)->text(0);
        // Escape closes the modal box, which lets `trigger()` below return.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    m_form->menu()->ControllerBindings1->trigger();
    EXPECT_EQ(shown, QStringList({"Fader 1 | CC 7, channel 1 | Jump", "Solo 2 | Note 36, channel 10 | Pick-up"}))
        << "in panel order";
    EXPECT_EQ(takeover, "Jump");
    EXPECT_EQ(afterDelete, "Solo 2");
    EXPECT_EQ(status(), "Fader 1: MIDI binding forgotten");
    QSettings s(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("ControllerBindings/size").toInt(), 1) << "the settings follow at once";
}

TEST_F(ControllerConsoleTest, EffectControlsLearnInTheDialogAndActWhetherItIsOpenOrNot)
{
    start();
    m_form->menu()->FXSettings1->trigger();
    TFXSettingsBox* box = m_form->fxSettings();
    ASSERT_NE(box, nullptr);

    // Every knob and program selector offers both items; its display none.
    for (const QString& name : MixerControls::effects()) {
        SCOPED_TRACE(name.toStdString());
        QMenu* menu = popupOf(name);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(item(menu, "Learn MIDI"), nullptr);
        ASSERT_NE(item(menu, "Forget MIDI"), nullptr);
        EXPECT_FALSE(item(menu, "Forget MIDI")->isEnabled());
        menu->close();
    }
    // The value display next to the knob has no custom popup, so it cannot be learned.
    EXPECT_NE(control("Reverb level value")->contextMenuPolicy(), Qt::CustomContextMenu);

    QMenu* menu = popupOf("Chorus level");
    item(menu, "Learn MIDI")->trigger();
    menu->close();
    controllerSends({0xB0, 93, 0});
    QTRY_COMPARE(status(), QString::fromUtf8("Chorus level \u2190 CC 93, channel 1"));
    menu = popupOf("Chorus level");
    EXPECT_TRUE(item(menu, "Forget MIDI")->isEnabled());
    menu->close();

    // Each control: the hand's bytes with the dialog open, then the
    // controller's with it open and closed, from the same start.
    struct Case
    {
        const char* control;
        int row, column;
        int start;
        int value;      // where the hand and the controller put it
        int controller; // the controller's value for it
    };
    // Programs start at 6, one hand step takes them to 7, and a controller value of 127 also
    // stores 7. The knobs start at 20 and are set to 100 both by hand and by the controller.
    const Case cases[] = {
        {"Reverb program", 0, 1, 6, 7, 127}, {"Reverb time", 0, 2, 20, 100, 100},
        {"Reverb feedback", 0, 3, 20, 100, 100}, {"Reverb level", 0, 0, 20, 100, 100},
        {"Chorus program", 1, 1, 6, 7, 127}, {"Chorus delay", 1, 2, 20, 100, 100},
        {"Chorus feedback", 1, 3, 20, 100, 100}, {"Chorus level", 1, 0, 20, 100, 100},
        {"Chorus rate", 1, 4, 20, 100, 100}, {"Chorus depth", 1, 5, 20, 100, 100},
    };
    ControllerSurface& surface = m_form->controller()->surface();
    Mixer& mixer = m_form->mixer();
    const auto stored = [&](const Case& c) {
        return int(mixer.effectSettings()[std::size_t(c.row)][std::size_t(c.column)]);
    };
    std::vector<std::vector<Bytes>> byHand;
    // The open pass records the hand's bytes for each control. The closed pass uses the same CC
    // numbers, 20 onward in case order, so `number - 20` picks the same recording in both passes.
    for (bool open : {true, false}) {
        if (!open)
            box->close();
        int number = 20;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (open ? ", open" : ", closed"));
            // Jump mode applies the controller value at once, with no pick-up of the current
            // position.
            surface.bind({c.control, {ControlMessage::Kind::ControlChange, 0, std::uint8_t(number)},
                          TakeoverMode::Jump});
            if (open) {
                mixer.setEffect(c.row, c.column, std::uint8_t(c.start));
                m_synth->clearMessages();
                QWidget* w = control(c.control);
                if (auto* knob = qobject_cast<TXSpinSlider*>(w))
                    knob->setPosition(quint8(c.value));
                else
                    qobject_cast<UpDownControl*>(w)->stepUp();
                ASSERT_EQ(stored(c), c.value);
                byHand.push_back(m_synth->messages());
                ASSERT_FALSE(byHand.back().empty());
            }
            // Resetting to the start value and clearing the synth log means the comparison sees
            // only the bytes the controller's message caused.
            mixer.setEffect(c.row, c.column, std::uint8_t(c.start));
            m_synth->clearMessages();
            const QString before = status();
            controllerSends({0xB0, std::uint8_t(number), std::uint8_t(c.controller)});
            QTRY_VERIFY(stored(c) == c.value);
            EXPECT_EQ(m_synth->messages(), byHand[std::size_t(number - 20)]);
            // A controller move leaves the status line as it was.
            EXPECT_EQ(status(), before);
            if (open) {
                const QWidget* w = control(c.control);
                if (auto* knob = qobject_cast<const TXSpinSlider*>(w))
                    EXPECT_EQ(int(knob->Position()), c.value) << "the dialog shows it";
                else
                    EXPECT_EQ(qobject_cast<const UpDownControl*>(w)->Position(), c.value);
            }
            ++number;
        }
    }
    // Controller moves while the dialog was closed did not open it again.
    EXPECT_FALSE(box->isVisible());
}

} // namespace
