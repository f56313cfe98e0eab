/*
 * Links pages to the Mixer without touching sockets: handle parses a message and, unless
 * read-only, applies it through the Mixer's own operations. Mixer change and status signals only
 * mark dirty flags. The first mark since the last take emits updatesPending once, and takeUpdates
 * builds the messages and clears every flag.
 */
#include "RemoteMixerView.h"

#include "Mixer.h"

#include <algorithm>

RemoteMixerView::RemoteMixerView(Mixer& mixer, QObject* parent) : QObject(parent), m_mixer(mixer)
{
    connect(&m_mixer, &Mixer::changed, this, &RemoteMixerView::follow);
    connect(&m_mixer.status(), &StatusLine::textChanged, this, &RemoteMixerView::markStatus);
}

QString RemoteMixerView::handle(QByteArrayView text, bool readOnly)
{
    const RemoteMessage::Parsed parsed = RemoteMessage::parse(text);
    // Parse errors are returned before the read-only check, so a malformed message is refused for
    // its form even when the remote is read-only.
    if (!parsed.gesture)
        return parsed.error;
    if (readOnly)
        return QStringLiteral("the remote is read-only");
    apply(*parsed.gesture);
    return {};
}

void RemoteMixerView::apply(const RemoteGesture& g)
{
    // The window's controls never offer a value outside their range; a page
    // is held to the same.
    const auto within = [](int v, int a, int b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    switch (g.kind) {
    case RemoteGesture::Kind::Fader: {
        const Mixer::Fader& f = m_mixer.fader(g.index);
        m_mixer.moveFader(g.index, within(g.value, f.minimum, f.maximum));
        break;
    }
    case RemoteGesture::Kind::Knob: {
        const Mixer::Knob& k = m_mixer.knob(g.index);
        m_mixer.turnKnob(g.index, within(g.value, k.minimum, k.maximum));
        break;
    }
    // Pan, mute and solo are not clamped here; parse already holds pan to 0..127 and the toggles
    // to 0 or 1.
    case RemoteGesture::Kind::Pan: m_mixer.pan(g.index, g.value); break;
    case RemoteGesture::Kind::Mute: m_mixer.mute(g.index, g.value != 0); break;
    case RemoteGesture::Kind::Solo: m_mixer.solo(g.index, g.value != 0); break;
    }
}

void RemoteMixerView::follow(int strip, MixerAspect aspect)
{
    // Channels, effects and oscillators are not on the page.
    if (aspect == MixerAspect::MidiChannels || aspect == MixerAspect::Effects ||
        aspect == MixerAspect::Oscillators)
        return;
    // A negative strip means every strip changed; an index at or past StripCount is ignored
    // without marking anything or signalling.
    if (strip < 0)
        m_dirty.fill(true);
    else if (strip < StripCount)
        m_dirty[std::size_t(strip)] = true;
    else
        return;
    m_anyDirty = true;
    pending();
}

void RemoteMixerView::markStatus()
{
    m_statusDirty = true;
    pending();
}

void RemoteMixerView::pending()
{
    // Said once: further changes before takeUpdates or discardUpdates only widen what is marked.
    if (m_pendingSaid)
        return;
    m_pendingSaid = true;
    emit updatesPending();
}

QList<QByteArray> RemoteMixerView::takeUpdates()
{
    QList<QByteArray> out;
    if (m_anyDirty)
        out.append(RemoteMessage::strips(m_mixer, m_dirty));
    if (m_statusDirty)
        out.append(RemoteMessage::status(m_mixer.status().text()));
    discardUpdates();
    return out;
}

void RemoteMixerView::discardUpdates()
{
    m_dirty.fill(false);
    m_anyDirty = m_statusDirty = m_pendingSaid = false;
}

QByteArray RemoteMixerView::state(bool readOnly) const
{
    return RemoteMessage::state(m_mixer, readOnly);
}
