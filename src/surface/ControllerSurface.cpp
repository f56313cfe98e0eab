/*
 * Links a MIDI controller to the mixer in both directions. receive parses incoming words, looks up
 * their bindings and coalesces them per control. It then hands the result to press or moveTo,
 * which change the control through MixerControls. While that change is being applied, m_moving
 * names the control, so follow, which runs on every Mixer::changed, does not echo it back. Other
 * changes go to offerFeedback, which skips values the controller already has and passes the rest
 * through the FeedbackPacer; a single-shot timer sends whatever the pacer holds back. Per-control
 * State is created on first use by stateOf and dropped when a binding is replaced or forgotten.
 */
#include "ControllerSurface.h"

#include "FeedbackSink.h"
#include "Mixer.h"

#include <QList>

#include <algorithm>

ControllerSurface::ControllerSurface(Mixer& mixer, QObject* parent)
    : QObject(parent), m_mixer(mixer), m_controls(mixer)
{
    // The default clock counts milliseconds from construction.
    m_elapsed.start();
    m_clock = [this] { return std::int64_t(m_elapsed.elapsed()); };
    m_pacing.setSingleShot(true);
    m_pacing.setTimerType(Qt::PreciseTimer);
    connect(&m_pacing, &QTimer::timeout, this, &ControllerSurface::sendDueFeedback);
    connect(&m_mixer, &Mixer::changed, this, &ControllerSurface::follow);
}

void ControllerSurface::setBindings(const BindingTable& bindings)
{
    // Bindings whose control names MixerControls does not know are dropped. All state is reset, so
    // every takeover starts afresh.
    m_bindings = BindingTable();
    m_states.clear();
    for (const ControlBinding& b : bindings.bindings())
        if (MixerControls::exists(b.control))
            m_bindings.bind(b);
    // Creating state now records each control's current value as shown, so follow reacts only to
    // later changes.
    for (const ControlBinding& b : m_bindings.bindings())
        stateOf(b);
    emit bindingsChanged();
}

void ControllerSurface::bind(const ControlBinding& binding)
{
    if (!MixerControls::exists(binding.control))
        return;
    // The control that held this message loses its binding inside BindingTable::bind. Its state
    // and its paced feedback are dropped here first, because afterwards its name can no longer be
    // found from the message.
    if (const ControlBinding* old = m_bindings.findMessage(binding.message)) {
        m_states.remove(old->control);
        m_pacer.forget(old->control);
    }
    m_states.remove(binding.control);
    m_bindings.bind(binding);
    stateOf(*m_bindings.findControl(binding.control));
    emit bindingsChanged();
}

bool ControllerSurface::forget(const QString& control)
{
    if (!m_bindings.forget(control))
        return false;
    m_states.remove(control);
    m_pacer.forget(control);
    m_mixer.status().show(QStringLiteral("%1: MIDI binding forgotten").arg(control));
    emit bindingsChanged();
    return true;
}

void ControllerSurface::setTakeover(const QString& control, TakeoverMode mode)
{
    if (!m_bindings.setMode(control, mode))
        return;
    if (auto it = m_states.find(control); it != m_states.end())
        it->takeover.setMode(mode);
    emit bindingsChanged();
}

ControllerSurface::State& ControllerSurface::stateOf(const ControlBinding& binding)
{
    auto it = m_states.find(binding.control);
    // A new state starts with the binding's takeover mode and the control's current value as
    // shown. Its known value is left empty, so the first feedback is always sent.
    if (it == m_states.end()) {
        State s;
        s.takeover = Takeover(binding.mode);
        s.shown = m_controls.value(binding.control);
        it = m_states.insert(binding.control, s);
    }
    return *it;
}

void ControllerSurface::startLearn(const QString& control)
{
    if (!MixerControls::exists(control))
        return;
    m_learning = control;
    m_mixer.status().show(
        QStringLiteral("Learn MIDI for %1: move a control on the controller (Escape cancels)").arg(control));
}

void ControllerSurface::cancelLearn()
{
    if (m_learning.isEmpty())
        return;
    m_learning.clear();
    m_mixer.status().show(QStringLiteral("Learn MIDI cancelled"));
    emit learnEnded(QString());
}

void ControllerSurface::learn(const ControlMessage& message)
{
    // m_learning is taken and cleared first, so only one message is learned; later messages in the
    // same burst are handled as ordinary input.
    const QString control = m_learning;
    m_learning.clear();
    ControlBinding b;
    b.control = control;
    b.message = message;
    // Relearning a control keeps its takeover mode; a control with no binding yet gets the
    // ControlBinding default.
    if (const ControlBinding* old = m_bindings.findControl(control))
        b.mode = old->mode;
    bind(b);
    m_mixer.status().show(QStringLiteral("%1 \u2190 %2").arg(control, message.text()));
    emit learnEnded(control);
}

void ControllerSurface::receive(std::span<const std::uint32_t> messages)
{
    // A continuous control moves once per burst, to where its takeover left
    // it after every value in turn (a pick-up is caught inside a burst too);
    // each button press counts. Moves run in the order they first came.
    struct Pending
    {
        QString control;
        int value = 0;              // the controller's last value
        std::optional<int> target;  // where the control goes
        bool button = false;
    };
    QList<Pending> pending;
    for (std::uint32_t raw : messages) {
        const std::optional<ControlInput> in = ControlInput::parse(raw);
        if (!in)
            continue;
        if (!m_learning.isEmpty()) {
            // A note-off or a released key is no gesture to learn from.
            if (in->message.kind == ControlMessage::Kind::Note && in->value == 0)
                continue;
            learn(in->message);
            // Moves gathered before the learn are discarded, since the learn may have changed
            // which control a message drives.
            pending.clear();
            continue;
        }
        const ControlBinding* b = m_bindings.findMessage(in->message);
        if (!b)
            continue;
        if (MixerControls::isButton(b->control)) {
            pending.append({b->control, in->value, std::nullopt, true});
            continue;
        }
        auto same = std::find_if(pending.begin(), pending.end(),
                                 [b](const Pending& p) { return p.control == b->control; });
        if (same == pending.end())
            same = pending.insert(pending.end(), Pending{b->control, 0, std::nullopt, false});
        // Each value is judged against where this burst has already put the control, not where the
        // control stood before the burst.
        const int current = same->target ? *same->target : m_controls.value(b->control);
        // When move gives nothing, the target stays as it was, but the controller's last value is
        // still recorded.
        if (const auto next = stateOf(*b).takeover.move(in->value, b->message.maximum(), current,
                                                        m_controls.range(b->control)))
            same->target = next;
        same->value = in->value;
    }
    for (const Pending& p : pending) {
        // Each pending entry is looked up again by name and is skipped if the control no longer
        // has a binding.
        const ControlBinding* b = m_bindings.findControl(p.control);
        if (!b)
            continue;
        if (p.button)
            press(*b, p.value);
        else
            moveTo(*b, p.value, p.target);
    }
}

void ControllerSurface::press(const ControlBinding& binding, int value)
{
    // A press (a value in the upper half) switches the button; a release
    // does nothing.
    if (value < 64)
        return;
    // This is a toggle: it applies 0 when the button is currently on and 1 when it is off.
    const int lit = m_controls.value(binding.control) ? 0 : 1;
    m_moving = binding.control;
    m_controls.apply(binding.control, lit);
    m_moving.clear();
    // Any paced value still waiting for this control is dropped, so an older value does not reach
    // the controller after the press.
    m_pacer.drop(binding.control);
    // What the button shows now (a disabled one did not switch).
    stateOf(binding).known = m_controls.value(binding.control) ? binding.message.maximum() : 0;
}

void ControllerSurface::moveTo(const ControlBinding& binding, int value, std::optional<int> target)
{
    // The controller's own value is recorded as known even when nothing moves, so the same value
    // is not sent back to it.
    stateOf(binding).known = value;
    if (!target || *target == m_controls.value(binding.control))
        return;
    m_moving = binding.control;
    m_controls.apply(binding.control, *target);
    m_moving.clear();
    // A value still waiting for the controller would pull it back.
    m_pacer.drop(binding.control);
}

int ControllerSurface::feedbackValue(const ControlBinding& binding) const
{
    // A button feeds back full scale or 0; any other control is converted through
    // Takeover::toController.
    const int v = m_controls.value(binding.control);
    if (MixerControls::isButton(binding.control))
        return v ? binding.message.maximum() : 0;
    return Takeover::toController(v, binding.message.maximum(), m_controls.range(binding.control));
}

// Any change in the mixer rescans every binding; comparing against the shown value filters out
// controls that did not change.
void ControllerSurface::follow(int, MixerAspect)
{
    for (const ControlBinding& b : m_bindings.bindings()) {
        State& state = stateOf(b);
        const int now = m_controls.value(b.control);
        if (now == state.shown)
            continue;
        state.shown = now;
        // For the controller's own move, only the shown value is updated: there is no takeover
        // reset and no feedback.
        if (b.control == m_moving)
            continue;
        state.takeover.controlMovedElsewhere();
        offerFeedback(b, feedbackValue(b));
    }
}

void ControllerSurface::offerFeedback(const ControlBinding& binding, int feedback)
{
    State& state = stateOf(binding);
    // For example, after moveTo records 100, feedback of 100 is skipped.
    if (state.known == feedback)
        return;
    state.known = feedback;
    // Without a sink, the value is still recorded as known.
    if (!m_feedback)
        return;
    const std::int64_t now = m_clock();
    // When offer returns true the value goes out now. Otherwise the pacer holds it, and the timer
    // is armed for the earliest due time unless it is already running.
    if (m_pacer.offer(binding.control, feedback, now)) {
        m_feedback->sendFeedback(binding.message.encode(feedback));
        return;
    }
    // The delay is clamped to 0 when the due time has already passed.
    if (const auto due = m_pacer.nextDue(); due && !m_pacing.isActive())
        m_pacing.start(int(std::max<std::int64_t>(0, *due - now)));
}

void ControllerSurface::sendDueFeedback()
{
    const std::int64_t now = m_clock();
    // Values that are due are sent, skipping controls that lost their binding and the case where
    // there is no sink; the timer is then rearmed if anything is still waiting.
    for (const auto& [control, value] : m_pacer.takeDue(now))
        if (const ControlBinding* b = m_bindings.findControl(control); b && m_feedback)
            m_feedback->sendFeedback(b->message.encode(value));
    if (const auto due = m_pacer.nextDue())
        m_pacing.start(int(std::max<std::int64_t>(0, *due - now)));
}

void ControllerSurface::sendAllFeedback()
{
    for (const ControlBinding& b : m_bindings.bindings()) {
        // Clearing known forces every value out, even one equal to what was last recorded.
        stateOf(b).known.reset();
        offerFeedback(b, feedbackValue(b));
    }
}
