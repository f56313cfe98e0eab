#include "TMidiOutput.h"

#include "EmidioutputError.h"

#include <QMetaObject>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* const NotOpenText = "MIDI Output device not open";

// Bytes of a short message by its status byte, status included; 0 for the
// bytes that cannot start one: data bytes, F0 and F7 (they frame
// system-exclusive data) and the undefined F4, F5, F9 and FD. Program change
// and channel pressure carry one data byte: a second one would reach the
// synth as a running-status message.
constexpr int shortMessageLength(int status)
{
    constexpr std::array<int, 16> system{0, 2, 3, 2, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1};
    if (status < 0x80)
        return 0;
    if (status >= 0xF0)
        return system[status & 0x0F];
    return (status & 0xE0) == 0xC0 ? 2 : 3;
}

// The checks of a short message as one AND. The message is packed as
// status | data1 << 8 | data2 << 16 | m_messageBits, which holds Always, and
// Closed while the port is closed; the rule of its status byte holds the bits
// that must be clear: the top bit of each data byte that is sent, Closed, and
// Always for a status byte that cannot start a message. Bits 28 and up of the
// rule hold the length.
constexpr std::uint32_t AlwaysBit = 1u << 24;
constexpr std::uint32_t ClosedBit = 1u << 25;
constexpr std::array<std::uint32_t, 256> ShortMessageRule = [] {
    std::array<std::uint32_t, 256> rules{};
    for (int status = 0; status < 0x100; ++status) {
        const int length = shortMessageLength(status);
        std::uint32_t rule = ClosedBit | std::uint32_t(length) << 28;
        if (length == 0)
            rule |= AlwaysBit;
        if (length > 1)
            rule |= 0x80u << 8;
        if (length > 2)
            rule |= 0x80u << 16;
        rules[status] = rule;
    }
    return rules;
}();

std::string hexByteText(const char* format, unsigned value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Why `data` is not one complete system-exclusive message; empty when it is.
std::string sysexProblem(const std::uint8_t* data, std::uint16_t length)
{
    if (length == 0)
        return "Invalid system-exclusive message length 0";
    if (data == nullptr)
        return "No system-exclusive data";
    if (length < 2 || data[0] != 0xF0 || data[length - 1] != 0xF7)
        return "System-exclusive message must start with 0xF0 and end with 0xF7";
    for (std::uint16_t i = 1; i + 1 < length; ++i) {
        if (data[i] & 0x80)
            return hexByteText("Status byte 0x%02X inside system-exclusive message", data[i]);
    }
    return {};
}

} // namespace

TMidiOutput::TMidiOutput(std::unique_ptr<MidiBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_messageBits(AlwaysBit | ClosedBit)
{
    // Events come on the stack's thread; they are raised on this object's,
    // unless the port they were about has been closed meanwhile.
    m_backend->setPortListener([this](const MidiPortEvent& event) {
        const unsigned session = m_session.load();
        QMetaObject::invokeMethod(
            this,
            [this, event, session] {
                if (session == m_session.load() && isOpen())
                    onPortEvent(event);
            },
            Qt::QueuedConnection);
    });
    try {
        const std::size_t count = m_backend->portNames().size();
        m_deviceCount = static_cast<std::uint16_t>(count > 0xFFFF ? 0xFFFF : count);
    } catch (const std::exception& e) {
        m_error = MidiErrorCode::StackError;
        m_errorText = QString::fromUtf8(e.what());
    }
}

TMidiOutput::~TMidiOutput()
{
    if (isOpen()) {
        try {
            CloseDevice();
        } catch (const std::exception&) {
            // Nothing left to report to.
        }
    }
    // The stack's thread may not call into a half-destroyed object.
    m_backend->setPortListener(nullptr);
    m_backend.reset();
}

void TMidiOutput::onPortEvent(const MidiPortEvent& event)
{
    const QString text = QString::fromStdString(event.text);
    switch (event.kind) {
    case MidiPortEvent::Kind::Lost:
        emit portLost(text);
        break;
    case MidiPortEvent::Kind::Restored:
        emit portRestored(text);
        break;
    case MidiPortEvent::Kind::Opened:
        if (!std::exchange(m_opening, false))
            return;
        setOpen(true);
        sendHeld();
        emit opened();
        break;
    case MidiPortEvent::Kind::OpenFailed:
        if (!std::exchange(m_opening, false))
            return;
        // The backend has closed it already; what waited for it goes.
        m_held.clear();
        m_error = MidiErrorCode::StackError;
        m_errorText = text;
        emit openFailed(text);
        break;
    }
}

QString TMidiOutput::virtualPortName()
{
    return QStringLiteral("Tarnovelle Out");
}

bool TMidiOutput::isOpen() const
{
    // While opening, the check bits still say closed: sends are refused as
    // on a closed port until the stack has answered.
    return (m_messageBits & ClosedBit) == 0 || m_opening;
}

bool TMidiOutput::hold(const std::uint8_t* data, std::size_t length, bool sysex)
{
    if (m_held.size() >= HeldLimit)
        return false;
    m_held.push_back({std::vector<std::uint8_t>(data, data + length), sysex});
    return true;
}

void TMidiOutput::sendHeld()
{
    std::vector<Held> held;
    held.swap(m_held);
    for (std::size_t i = 0; i < held.size(); ++i) {
        try {
            m_backend->send(held[i].bytes.data(), held[i].bytes.size());
        } catch (const std::exception& e) {
            // The rest would be refused as well: the failure is the port's
            // state now, as after a refused send.
            m_error = MidiErrorCode::StackError;
            m_errorText = QString::fromUtf8(e.what());
            return;
        }
        if (held[i].sysex)
            emit Onmidioutput(this);
    }
}

void TMidiOutput::setOpen(bool open)
{
    m_messageBits = AlwaysBit | (open ? 0u : ClosedBit);
}

QString TMidiOutput::apiName() const
{
    return QString::fromStdString(m_backend->apiName());
}

void TMidiOutput::fail(std::uint16_t code, const std::string& text)
{
    m_error = code;
    m_errorText = QString::fromStdString(text);
    throw EmidioutputError(text, code);
}

std::vector<std::string> TMidiOutput::currentPorts()
{
    try {
        return m_backend->portNames();
    } catch (const std::exception& e) {
        fail(MidiErrorCode::StackError, e.what());
    }
}

void TMidiOutput::selectPort(int id, const std::vector<std::string>& names)
{
    m_deviceId = id;
    m_productName = id == MidiBackend::VirtualPort
                        ? virtualPortName()
                        : QString::fromStdString(names[static_cast<std::size_t>(id)]);
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
}

void TMidiOutput::setDeviceID(int id)
{
    if (isOpen())
        fail(MidiErrorCode::DeviceOpen, "Change to DeviceID while device was open");
    if (id == MidiBackend::VirtualPort) {
        selectPort(id, {});
        return;
    }
    // Validated against the current list before anything is stored, so a
    // refused index leaves the selection as it was.
    const std::vector<std::string> names = currentPorts();
    if (id < 0 || static_cast<std::size_t>(id) >= names.size())
        fail(MidiErrorCode::BadDeviceId, "Invalid device ID");
    selectPort(id, names);
}

void TMidiOutput::setProductName(const QString& name)
{
    if (isOpen())
        fail(MidiErrorCode::DeviceOpen, "Change to ProductName while device was open");
    // The virtual port comes first, then the ports in order: with duplicate
    // names the lowest index wins.
    if (name == virtualPortName()) {
        selectPort(MidiBackend::VirtualPort, {});
        return;
    }
    const std::vector<std::string> names = currentPorts();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (QString::fromStdString(names[i]) == name) {
            selectPort(static_cast<int>(i), names);
            return;
        }
    }
    fail(MidiErrorCode::BadDeviceId, "MIDI output Device " + name.toStdString() + " not installed");
}

bool TMidiOutput::OpenDevice()
{
    if (isOpen()) {
        // Already open on the selected port (the selection cannot change
        // while open): opening again would only lose the open port.
        m_error = MidiErrorCode::NoError;
        m_errorText.clear();
        return true;
    }
    ++m_session;
    try {
        m_backend->open(m_deviceId);
    } catch (const std::exception& e) {
        m_error = MidiErrorCode::StackError;
        m_errorText = QString::fromUtf8(e.what());
        return false;
    } catch (...) {
        m_error = MidiErrorCode::StackError;
        m_errorText = QStringLiteral("Unknown MIDI error");
        return false;
    }
    m_opening = m_backend->answersLater();
    setOpen(!m_opening);
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
    return true;
}

bool TMidiOutput::CloseDevice()
{
    if (!isOpen())
        return false;
    try {
        m_backend->close();
    } catch (const std::exception& e) {
        fail(MidiErrorCode::StackError, e.what());
    }
    setOpen(false);
    m_opening = false;
    m_held.clear();
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
    return true;
}

void TMidiOutput::refuseShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const int length = shortMessageLength(status);
    if (status < 0x80)
        fail(MidiErrorCode::InvalidMessage, hexByteText("Invalid MIDI status byte 0x%02X", status));
    if (status == 0xF0 || status == 0xF7)
        fail(MidiErrorCode::InvalidMessage,
             hexByteText("System-exclusive byte 0x%02X in a short message", status));
    if (length == 0)
        fail(MidiErrorCode::InvalidMessage,
             hexByteText("Undefined MIDI status byte 0x%02X", status));
    if (length > 1 && (data1 & 0x80))
        fail(MidiErrorCode::InvalidMessage, hexByteText("Invalid MIDI data byte 0x%02X", data1));
    if (length > 2 && (data2 & 0x80))
        fail(MidiErrorCode::InvalidMessage, hexByteText("Invalid MIDI data byte 0x%02X", data2));
    const std::uint8_t bytes[3] = {status, data1, data2};
    if (m_opening && hold(bytes, std::size_t(length), false))
        return;
    fail(MidiErrorCode::NotOpen, NotOpenText);
}

void TMidiOutput::sendFailed(const std::exception& error)
{
    fail(MidiErrorCode::StackError, error.what());
}

void TMidiOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // Every message of the mixer comes here: one look-up and one branch
    // decide whether it may leave.
    const std::uint32_t rule = ShortMessageRule[status];
    const std::uint32_t packed =
        status | std::uint32_t(data1) << 8 | std::uint32_t(data2) << 16 | m_messageBits;
    if (packed & rule) [[unlikely]] {
        // Throws, or holds the message while the port opens.
        refuseShortMessage(status, data1, data2);
        return;
    }

    // Status and data bytes in order, stored at once; the fourth byte holds
    // the check bits and is never sent.
    static_assert(std::endian::native == std::endian::little);
    unsigned char bytes[4];
    std::memcpy(bytes, &packed, sizeof bytes);
    const std::size_t length = rule >> 28;
    // A message that leaves ends the error of the one before, text included.
    if (m_error != MidiErrorCode::NoError) [[unlikely]] {
        m_error = MidiErrorCode::NoError;
        m_errorText.clear();
    }
    try {
        m_backend->send(bytes, length);
    } catch (const std::exception& e) {
        sendFailed(e);
    }
}

void TMidiOutput::SendLongMessage(const std::uint8_t* data, std::uint16_t length)
{
    if (const std::string problem = sysexProblem(data, length); !problem.empty())
        fail(MidiErrorCode::InvalidMessage, problem);
    if (m_opening) {
        if (!hold(data, length, true))
            fail(MidiErrorCode::NotOpen, NotOpenText);
        return;
    }
    if (!isOpen())
        fail(MidiErrorCode::NotOpen, NotOpenText);

    // The copy lives until the completion has run, or until this object goes
    // if it goes first (the queued call is then dropped with its capture).
    std::shared_ptr<std::uint8_t[]> buffer(new std::uint8_t[length]);
    std::memcpy(buffer.get(), data, length);
    try {
        m_backend->send(buffer.get(), length);
    } catch (const std::exception& e) {
        fail(MidiErrorCode::StackError, e.what());
    }
    m_error = MidiErrorCode::NoError;

    // The stack has taken the bytes; the buffer is released and the owner told
    // on this object's (the GUI) thread, never inside the send.
    ++m_pendingLong;
    QMetaObject::invokeMethod(
        this,
        [this, buffer]() mutable {
            buffer.reset();
            --m_pendingLong;
            emit Onmidioutput(this);
        },
        Qt::QueuedConnection);
}

void TMidiOutput::SendEvent(const Event& event)
{
    if (!isOpen())
        fail(MidiErrorCode::NotOpen, NotOpenText);
    if (event.sysex != nullptr)
        SendLongMessage(event.sysex, event.sysexLength);
    else
        SendShortMessage(event.status, event.data1, event.data2);
}
