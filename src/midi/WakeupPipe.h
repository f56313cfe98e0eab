#pragma once

#include <QObject>
#include <atomic>

class QSocketNotifier;

// Wakes the thread this object lives on from any other thread, the MIDI
// stack's real-time ones included: wake() neither locks nor allocates, and
// wakes that come before the woken thread has run fold into one.
class WakeupPipe : public QObject
{
    Q_OBJECT
public:
    explicit WakeupPipe(QObject* parent = nullptr);
    ~WakeupPipe() override;

    void wake() noexcept;

signals:
    // On this object's thread, once per run of wake() calls.
    void woken();

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::atomic<bool> m_pending{false};
};
