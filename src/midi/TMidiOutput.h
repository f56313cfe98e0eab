#pragma once

#include "MidiBackend.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// The console's one MIDI output port. Selects a port by index (DeviceID) or
// by name (ProductName), opens and closes it, and sends short and long
// messages; every failure is an EmidioutputError with the stack's text.
// While open, portLost and portRestored tell (on the GUI thread, once each)
// when the port has gone away and when it is connected again; in between,
// sends raise with the reason. On a backend that answers later (JACK) an
// open returns at once and the port is opening: sends are refused as on a
// closed port until opened, or openFailed (the port is closed then).
class TMidiOutput : public QObject
{
    Q_OBJECT
public:
    explicit TMidiOutput(std::unique_ptr<MidiBackend> backend, QObject* parent = nullptr);
    ~TMidiOutput() override;

    // Number of output ports when the component was created (not refreshed).
    std::uint16_t DeviceCount() const { return m_deviceCount; }
    // Index in the backend's port list, or -1 for the console's own virtual
    // port "Tarnovelle Out".
    int DeviceID() const { return m_deviceId; }
    void setDeviceID(int id);
    QString ProductName() const { return m_productName; }
    void setProductName(const QString& name);
    // 0 after a successful tested call, non-zero after a failure (one of
    // MidiErrorCode).
    std::uint16_t Error() const { return m_error; }
    // Text of the last failure, empty after success; lets a caller of
    // OpenDevice tell the user why it failed.
    QString errorText() const { return m_errorText; }
    // Open, or opening.
    bool isOpen() const;
    // Opened, the stack's answer not in yet. What is sent meanwhile is held
    // (up to HeldLimit messages) and leaves, in order, when the port opens;
    // it is dropped with a failed open or a close.
    bool isOpening() const { return m_opening; }
    static constexpr std::size_t HeldLimit = 8192;
    QString apiName() const;

    // Opens DeviceID; never throws, reports failure by returning false (or,
    // when isOpening() afterwards, by openFailed).
    virtual bool OpenDevice();
    // Closes the port after what was sent has been delivered; false when it
    // was already closed.
    virtual bool CloseDevice();
    // One well-formed channel (or system) message; as many bytes as the
    // status implies. No heap allocation.
    virtual void SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Sends a copy of `length` bytes (1..65535); Onmidioutput follows on the
    // GUI thread once the buffer has been released.
    virtual void SendLongMessage(const std::uint8_t* data, std::uint16_t length);

    struct Event
    {
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
        std::uint16_t sysexLength = 0;
        const std::uint8_t* sysex = nullptr;
    };
    virtual void SendEvent(const Event& event);

    // The text shown for the virtual port.
    static QString virtualPortName();

    MidiBackend& backend() { return *m_backend; }

    // Long messages sent whose completion has not run yet.
    int pendingLongMessages() const { return m_pendingLong.load(); }

signals:
    void Onmidioutput(TMidiOutput* sender);
    // The open port has gone (its program exited, the MIDI server stopped):
    // `text` says which and why.
    void portLost(const QString& text);
    // It is back and connected again.
    void portRestored(const QString& text);
    // The answer to an open that was opening: the port is open, or it could
    // not be opened (`text` says why; Error and errorText say it too) and is
    // closed.
    void opened();
    void openFailed(const QString& text);

private:
    [[noreturn]] void fail(std::uint16_t code, const std::string& text);
    // The failure of a short message that cannot go: malformed, or the port
    // is closed. Returns only when the message was held for an opening port.
    void refuseShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    [[noreturn]] void sendFailed(const std::exception& error);
    void selectPort(int id, const std::vector<std::string>& names);
    void setOpen(bool open);
    void onPortEvent(const MidiPortEvent& event);
    // While opening: keeps a message for when the port opens; false when
    // the hold is full.
    bool hold(const std::uint8_t* data, std::size_t length, bool sysex);
    void sendHeld();
    std::vector<std::string> currentPorts();

    std::unique_ptr<MidiBackend> m_backend;
    std::uint16_t m_deviceCount = 0;
    int m_deviceId = 0;
    QString m_productName;
    std::uint16_t m_error = 0;
    QString m_errorText;
    // OR-ed into every short message before its one-branch check; says
    // whether the port is open (see TMidiOutput.cpp).
    std::uint32_t m_messageBits;
    std::atomic<int> m_pendingLong{0};
    bool m_opening = false;
    struct Held
    {
        std::vector<std::uint8_t> bytes;
        bool sysex = false;
    };
    std::vector<Held> m_held;
    // Counts opens: port events of an earlier one are dropped.
    std::atomic<unsigned> m_session{0};
};
