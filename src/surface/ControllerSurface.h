#pragma once

#include "BindingTable.h"
#include "FeedbackPacer.h"
#include "MixerAspect.h"
#include "MixerControls.h"
#include "Takeover.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class FeedbackSink;
class Mixer;

// A hardware controller as one more view of the Mixer. Messages from the
// controller input move their bound controls through the Mixer's operations
// (takeover per binding; a burst is coalesced to each control's last value);
// when a bound control changes for any other reason its message goes back to
// the feedback sink, paced per control, never echoing the controller's own
// move. Learn binds the next message that arrives to a control.
class ControllerSurface : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<std::int64_t()>;

    explicit ControllerSurface(Mixer& mixer, QObject* parent = nullptr);

    void setFeedbackSink(FeedbackSink* sink) { m_feedback = sink; }
    // Milliseconds from a steady clock; tests give their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    const BindingTable& bindings() const { return m_bindings; }
    void setBindings(const BindingTable& bindings);
    void bind(const ControlBinding& binding);
    bool forget(const QString& control);
    void setTakeover(const QString& control, TakeoverMode mode);
    // Whether bound oscillator buttons switch (they do as the window's do).
    void setOscillatorsEnabled(bool enabled) { m_controls.setOscillatorsEnabled(enabled); }

    // Waits for the next message from the controller to bind it to `control`.
    void startLearn(const QString& control);
    void cancelLearn();
    QString learningControl() const { return m_learning; }

    // Short messages that arrived from the controller input, oldest first.
    void receive(std::span<const std::uint32_t> messages);

    // Sends the current value of every bound control (a feedback port was
    // just opened).
    void sendAllFeedback();
    // Sends the paced feedback whose time has come (the pacing timer's work).
    void sendDueFeedback();

signals:
    // A binding was made, moved or forgotten.
    void bindingsChanged();
    // Learn ended: bound (the control's name) or cancelled (empty).
    void learnEnded(const QString& control);

private:
    struct State
    {
        Takeover takeover;
        int shown = 0;               // the control's value last seen
        std::optional<int> known;    // the value the controller last had
    };
    void follow(int strip, MixerAspect aspect);
    void press(const ControlBinding& binding, int value);
    void moveTo(const ControlBinding& binding, int value, std::optional<int> target);
    void learn(const ControlMessage& message);
    void offerFeedback(const ControlBinding& binding, int feedback);
    int feedbackValue(const ControlBinding& binding) const;
    State& stateOf(const ControlBinding& binding);

    Mixer& m_mixer;
    MixerControls m_controls;
    BindingTable m_bindings;
    QHash<QString, State> m_states;
    FeedbackPacer m_pacer;
    QTimer m_pacing;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    FeedbackSink* m_feedback = nullptr;
    QString m_learning;
    // The control the controller is moving right now: its change is not echoed.
    QString m_moving;
};
