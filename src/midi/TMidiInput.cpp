#include "TMidiInput.h"

#include "EMidiInputError.h"
#include "InputNotices.h"
#include "MidiErrorCode.h"
#include "MidiEventQueue.h"
#include "MidiStreamAssembler.h"
#include "MidiThru.h"
#include "WakeupPipe.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace {

constexpr unsigned char TimingClock = 0xF8;
constexpr unsigned char ActiveSensing = 0xFE;
constexpr unsigned char SysexStart = 0xF0;

} // namespace

TMidiInput::TMidiInput(std::unique_ptr<MidiInputBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_wakeup(new WakeupPipe(this))
{
    connect(m_wakeup, &WakeupPipe::woken, this, &TMidiInput::raiseNotices);
    // Answers come on the stack's thread; they are taken on this object's,
    // unless the port they were about has been closed meanwhile.
    m_backend->setPortListener([this](const MidiPortEvent& event) {
        const unsigned session = m_session.load();
        QMetaObject::invokeMethod(
            this,
            [this, event, session] {
                if (session == m_session.load() && m_open)
                    onPortEvent(event);
            },
            Qt::QueuedConnection);
    });
    // Port 0 is selected when there is one. A machine without input ports
    // is not an error here: the open reports it.
    try {
        const std::vector<std::string> names = m_backend->portNames();
        m_deviceCount = static_cast<std::uint16_t>(std::min<std::size_t>(names.size(), 0xFFFF));
        if (!names.empty())
            selectPort(0, names);
    } catch (const std::exception& e) {
        m_error = MidiErrorCode::StackError;
        m_errorText = QString::fromUtf8(e.what());
    }
}

TMidiInput::~TMidiInput()
{
    try {
        CloseDevice();
    } catch (const std::exception&) {
        // Nothing left to report to.
    }
    // No notice may run into a half-destroyed object.
    m_backend->setPortListener(nullptr);
    m_backend.reset();
}

QString TMidiInput::apiName() const
{
    return QString::fromStdString(m_backend->apiName());
}

void TMidiInput::fail(std::uint16_t code, const std::string& text)
{
    m_error = code;
    m_errorText = QString::fromStdString(text);
    throw EMidiInputError(text, code);
}

std::vector<std::string> TMidiInput::currentPorts()
{
    try {
        return m_backend->portNames();
    } catch (const std::exception& e) {
        fail(MidiErrorCode::StackError, e.what());
    }
}

void TMidiInput::selectOwnPort()
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to DeviceID while device was open");
    m_ownPort = true;
    m_productName = QString::fromLatin1(OwnPortName);
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
}

void TMidiInput::selectPort(std::uint16_t id, const std::vector<std::string>& names)
{
    m_ownPort = false;
    m_deviceId = id;
    m_productName = QString::fromStdString(names[id]);
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
}

void TMidiInput::setDeviceID(std::uint16_t id)
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to DeviceID while device was open");
    const std::vector<std::string> names = currentPorts();
    if (id >= names.size())
        fail(MidiErrorCode::BadDeviceId, "Invalid device ID");
    selectPort(id, names);
}

void TMidiInput::setProductName(const QString& name)
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to ProductName while device was open");
    const std::vector<std::string> names = currentPorts();
    for (std::size_t i = 0; i < names.size() && i <= 0xFFFF; ++i) {
        if (QString::fromStdString(names[i]) == name) {
            selectPort(static_cast<std::uint16_t>(i), names);
            return;
        }
    }
    fail(MidiErrorCode::BadDeviceId, "MIDI Input Device " + name.toStdString() + " not installed ");
}

void TMidiInput::setSysexBufferSize(std::uint16_t size)
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to SysexBufferSize while device was open");
    m_sysexBufferSize = size;
}

void TMidiInput::setSysexBufferCount(std::uint16_t count)
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to SysexBuffercount while device was open");
    m_sysexBufferCount = count;
}

std::uint16_t TMidiInput::PendingEventCount() const
{
    return m_open ? m_queue->count() : 0;
}

bool TMidiInput::OpenDevice()
{
    if (m_open) {
        // Opening again would only lose the open port and its queue.
        m_error = MidiErrorCode::NoError;
        m_errorText.clear();
        return true;
    }
    MidiInputBackend::Options options;
    options.sysex = m_sysexBufferSize > 0 && m_sysexBufferCount > 0;
    if (options.sysex) {
        options.sysexBufferSize = m_sysexBufferSize;
        options.sysexBufferCount = m_sysexBufferCount;
    }
    m_queue = std::make_unique<MidiEventQueue>(m_capacity, m_sysexBufferSize, m_sysexBufferCount);
    // A run per change of kind: as many as the queue can hold entries
    // between two lost events, and one more.
    m_notices = std::make_unique<InputNotices>(2 * std::size_t(m_capacity) + 2);
    m_assembler = std::make_unique<MidiStreamAssembler>(SysexCapacity);
    m_openedAt = std::chrono::steady_clock::now();
    ++m_session;
    try {
        m_backend->open(m_ownPort ? MidiBackend::VirtualPort : int(m_deviceId), *this, options);
    } catch (const std::exception& e) {
        m_queue.reset();
        m_notices.reset();
        m_error = MidiErrorCode::StackError;
        m_errorText = QString::fromUtf8(e.what());
        return false;
    } catch (...) {
        m_queue.reset();
        m_notices.reset();
        m_error = MidiErrorCode::StackError;
        m_errorText = QStringLiteral("Unknown MIDI error");
        return false;
    }
    m_open = true;
    m_opening = m_backend->answersLater();
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
    return true;
}

void TMidiInput::onPortEvent(const MidiPortEvent& event)
{
    // Lost and restored ports are the output's news on the status line;
    // the input only takes the answer to its open.
    if (event.kind == MidiPortEvent::Kind::Opened && std::exchange(m_opening, false)) {
        emit opened();
    } else if (event.kind == MidiPortEvent::Kind::OpenFailed && std::exchange(m_opening, false)) {
        // The backend has closed it already; what was made for it goes.
        try {
            CloseDevice();
        } catch (const std::exception&) {
            // Its own text follows.
        }
        const QString text = QString::fromStdString(event.text);
        m_error = MidiErrorCode::StackError;
        m_errorText = text;
        emit openFailed(text);
    }
}

bool TMidiInput::CloseDevice()
{
    if (!m_open)
        return false;
    // Closed first: notices still on their way raise nothing.
    m_open = false;
    m_opening = false;
    try {
        m_backend->close();
    } catch (const std::exception& e) {
        // The stack's close failed, but it delivers nothing more either way.
        m_queue.reset();
        m_notices.reset();
        fail(MidiErrorCode::StackError, e.what());
    }
    m_queue.reset();
    m_notices.reset();
    m_assembler.reset();
    m_error = MidiErrorCode::NoError;
    m_errorText.clear();
    return true;
}

void TMidiInput::setThru(MidiThru* thru)
{
    if (m_open)
        fail(MidiErrorCode::DeviceOpen, "Change to thru while device was open");
    m_thru = thru;
}

bool TMidiInput::takeEvent(QueuedMidiEvent& event, QByteArray* sysex)
{
    return m_open && m_queue->take(event, sysex);
}

void TMidiInput::receive(const unsigned char* bytes, std::size_t size) noexcept
{
    // On the stack's thread, between open and close: m_queue is there.
    if (size == 0)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - m_openedAt;
    const auto timeStamp = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    const std::int64_t nowUs =
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    m_assembler->feed(bytes, size, [&](const unsigned char* whole, std::size_t length) {
        receiveWhole(whole, length, timeStamp, nowUs);
    });
}

void TMidiInput::receiveWhole(const unsigned char* bytes, std::size_t size, std::uint32_t timeStamp,
                              std::int64_t nowUs) noexcept
{
    if (m_thru)
        m_thru->pass(bytes, size, nowUs);
    if (size == 1 && (bytes[0] == TimingClock || bytes[0] == ActiveSensing))
        return;
    if (bytes[0] == SysexStart) {
        const MidiEventQueue::PutResult result = m_queue->putSysex(timeStamp, bytes, size);
        m_notices->add(InputNotices::Kind::Data, result.queued);
        m_notices->add(InputNotices::Kind::Overflow, result.lost);
    } else {
        if (m_sysexOnly.load(std::memory_order_relaxed))
            return;
        std::uint32_t message = 0;
        for (std::size_t i = 0; i < size && i < 3; ++i)
            message |= std::uint32_t(bytes[i]) << (8 * i);
        m_notices->add(m_queue->putShort(timeStamp, message) ? InputNotices::Kind::Data
                                                             : InputNotices::Kind::Overflow,
                       1);
    }
    m_wakeup->wake();
}

void TMidiInput::raiseNotices()
{
    // One notice per entry queued and per event lost, in the order they came
    // in; a data notice only while entries wait (an earlier handler may have
    // taken them all). A handler that closes the port ends the round.
    InputNotices* const notices = m_notices.get();
    if (!m_open || !notices)
        return;
    InputNotices::Kind kind;
    int count = 0;
    while (notices->take(kind, count)) {
        for (int i = 0; i < count; ++i) {
            if (kind == InputNotices::Kind::Data) {
                if (PendingEventCount() == 0)
                    break;
                emit OnMidiInput(this);
            } else {
                emit OnOverflow(this);
            }
            if (!m_open || m_notices.get() != notices)
                return;
        }
    }
}
