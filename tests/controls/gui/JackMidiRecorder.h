#pragma once

// A JACK MIDI input of the test's own, recording every event it is handed
// into storage reserved up front. Unlike a printing client it keeps up with
// a burst of any size that fits that storage, however slowly the test reads.
// It joins the server that JACK_DEFAULT_SERVER names.

#include <QString>

#include <atomic>
#include <cstddef>
#include <vector>

struct _jack_client;
struct _jack_port;

class JackMidiRecorder
{
public:
    using Message = std::vector<unsigned char>;

    explicit JackMidiRecorder(std::size_t capacity = 8192);
    ~JackMidiRecorder();
    JackMidiRecorder(const JackMidiRecorder&) = delete;
    JackMidiRecorder& operator=(const JackMidiRecorder&) = delete;

    // Opens the client and its port "input"; false (see error()) when not.
    bool start(const QString& clientName = QStringLiteral("tarn-recorder"));
    // Connects the first output port whose name matches the pattern.
    bool connectFrom(const QString& portPattern);
    QString error() const { return m_error; }

    std::vector<Message> messages() const;
    // Waits until at least `count` messages arrived.
    std::vector<Message> waitFor(std::size_t count, int timeoutMs = 20000) const;
    // Waits until nothing new arrived for `quietMs`.
    std::vector<Message> settle(int quietMs = 800) const;
    // Whether a message did not fit the storage.
    bool overflowed() const { return m_overflow.load(std::memory_order_acquire); }

private:
    static int process(unsigned int frames, void* self);

    static constexpr std::size_t SlotSize = 4; // size byte + up to 3 data bytes
    _jack_client* m_client = nullptr;
    _jack_port* m_port = nullptr;
    std::vector<unsigned char> m_slots;
    std::size_t m_capacity;
    std::atomic<std::size_t> m_count{0};
    std::atomic<bool> m_overflow{false};
    QString m_error;
};
