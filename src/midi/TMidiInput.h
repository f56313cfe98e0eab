#pragma once

#include "MidiInputBackend.h"
#include "MidiInputSink.h"
#include "QueuedMidiEvent.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InputNotices;
class MidiEventQueue;
class MidiStreamAssembler;
class MidiThru;
class WakeupPipe;

// The console's MIDI input port. Selects a port by index (DeviceID) or by
// name (ProductName), opens and closes it; while open, what arrives is made
// into whole messages (running status expanded, system-exclusive data
// gathered across packets), passed to the thru when there is one, and kept
// in a queue of Capacity entries (timing clock and active sensing never
// enter it) and OnMidiInput follows on the GUI thread, or OnOverflow when an
// event found the queue full. Failures are EMidiInputError with the stack's
// text.
class TMidiInput : public QObject, private MidiInputSink
{
    Q_OBJECT
public:
    explicit TMidiInput(std::unique_ptr<MidiInputBackend> backend, QObject* parent = nullptr);
    ~TMidiInput() override;

    // Number of input ports when the component was created (not refreshed).
    std::uint16_t DeviceCount() const { return m_deviceCount; }
    std::uint16_t DeviceID() const { return m_deviceId; }
    void setDeviceID(std::uint16_t id);
    QString ProductName() const { return m_productName; }
    void setProductName(const QString& name);
    // Selects the console's own port "Tarnovelle In" for the next open;
    // setDeviceID and setProductName select a port of the list again.
    void selectOwnPort();
    bool ownPortSelected() const { return m_ownPort; }
    static constexpr const char* OwnPortName = "Tarnovelle In";
    // Entries of the queue made at the next open.
    std::uint16_t Capacity() const { return m_capacity; }
    void setCapacity(std::uint16_t capacity) { m_capacity = capacity; }
    // Size and number of the system-exclusive receive buffers of the next
    // open; with either 0 the port opens without them and system-exclusive
    // data is not received.
    std::uint16_t SysexBufferSize() const { return m_sysexBufferSize; }
    void setSysexBufferSize(std::uint16_t size);
    std::uint16_t SysexBufferCount() const { return m_sysexBufferCount; }
    void setSysexBufferCount(std::uint16_t count);
    // Short messages are dropped, only system-exclusive data is queued; takes
    // effect at once, also on an open port.
    bool SysexOnly() const { return m_sysexOnly.load(std::memory_order_relaxed); }
    void setSysexOnly(bool only) { m_sysexOnly.store(only, std::memory_order_relaxed); }
    // Entries waiting in the queue; 0 while closed.
    std::uint16_t PendingEventCount() const;
    // 0 after a successful tested call, else one of MidiErrorCode.
    std::uint16_t Error() const { return m_error; }
    QString errorText() const { return m_errorText; }
    // Open, or opening (see TMidiOutput).
    bool isOpen() const { return m_open; }
    bool isOpening() const { return m_opening; }
    QString apiName() const;

    // Opens DeviceID; never throws, reports failure by returning false (or,
    // when isOpening() afterwards, by openFailed).
    virtual bool OpenDevice();
    // False when it was already closed.
    virtual bool CloseDevice();

    MidiInputBackend& backend() { return *m_backend; }

    // The oldest entry, false when there is none. The bytes of a
    // system-exclusive entry go to `sysex` and its buffer back to the port.
    bool takeEvent(QueuedMidiEvent& event, QByteArray* sysex = nullptr);

    // Where every whole message goes first, on the stack's thread, clock and
    // active sensing included; null for none. Set while closed.
    void setThru(MidiThru* thru);
    // Longest system-exclusive message taken whole (longer ones are dropped).
    static constexpr std::size_t SysexCapacity = 65536;

signals:
    void OnMidiInput(TMidiInput* sender);
    void OnOverflow(TMidiInput* sender);
    // The answer to an open that was opening (see TMidiOutput).
    void opened();
    void openFailed(const QString& text);

private:
    void receive(const unsigned char* bytes, std::size_t size) noexcept override;
    void receiveWhole(const unsigned char* bytes, std::size_t size, std::uint32_t timeStamp,
                      std::int64_t nowUs) noexcept;
    void raiseNotices();
    void onPortEvent(const MidiPortEvent& event);
    [[noreturn]] void fail(std::uint16_t code, const std::string& text);
    std::vector<std::string> currentPorts();
    void selectPort(std::uint16_t id, const std::vector<std::string>& names);

    std::unique_ptr<MidiInputBackend> m_backend;
    WakeupPipe* m_wakeup = nullptr;
    std::uint16_t m_deviceCount = 0;
    std::uint16_t m_deviceId = 0;
    QString m_productName;
    std::uint16_t m_capacity = 1024;
    std::uint16_t m_sysexBufferSize = 4096;
    std::uint16_t m_sysexBufferCount = 16;
    std::atomic<bool> m_sysexOnly{false};
    std::uint16_t m_error = 0;
    QString m_errorText;
    bool m_open = false;
    bool m_opening = false;
    // Counts opens: answers to an earlier one are dropped.
    std::atomic<unsigned> m_session{0};
    bool m_ownPort = false;
    // Exists while open; filled on the stack's thread.
    std::unique_ptr<MidiEventQueue> m_queue;
    std::chrono::steady_clock::time_point m_openedAt;
    // Entries queued and events lost, in arrival order, until the GUI
    // thread raises them; exists while open.
    std::unique_ptr<InputNotices> m_notices;
    // Exists while open; only the stack's thread feeds it.
    std::unique_ptr<MidiStreamAssembler> m_assembler;
    MidiThru* m_thru = nullptr;
};
