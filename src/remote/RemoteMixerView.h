#pragma once

#include "MixerAspect.h"
#include "RemoteGesture.h"
#include "RemoteMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class Mixer;

// The remote as a view of the Mixer, without sockets: a gesture from a page
// becomes the Mixer's own operation (kept inside the range the window's
// control allows), and the Mixer's `changed` signals and status lines are
// gathered into the messages every page is sent. Nothing here sends MIDI.
class RemoteMixerView : public QObject
{
    Q_OBJECT
public:
    explicit RemoteMixerView(Mixer& mixer, QObject* parent = nullptr);

    // Reads one message of a page and applies it. Returns an empty string
    // when it was applied, else why it was not (nothing changed then).
    QString handle(QByteArrayView text, bool readOnly);
    void apply(const RemoteGesture& gesture);

    // The messages gathered since the last call (strips, then status), in
    // the order to send them; empty when nothing changed.
    QList<QByteArray> takeUpdates();
    // Forgets what changed without building a message (no page to tell).
    void discardUpdates();
    bool hasUpdates() const { return m_anyDirty || m_statusDirty; }
    QByteArray state(bool readOnly) const;

signals:
    // Something is waiting in takeUpdates() (said once until taken).
    void updatesPending();

private:
    void follow(int strip, MixerAspect aspect);
    void markStatus();
    void pending();

    Mixer& m_mixer;
    RemoteMessage::StripMask m_dirty{};
    bool m_anyDirty = false;
    bool m_statusDirty = false;
    bool m_pendingSaid = false;
};
