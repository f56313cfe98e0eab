/*
 * An output backend that holds no port state of its own: each call goes to the shared `JackStack`
 * under this object's `Direction`, so an output and an input on one stack share a client and its
 * thread. Sends differ only in the `SendGate` sender they pass (GUI, thru or player), which lets
 * those threads enter the gate at once.
 */
#include "JackMidiBackend.h"

#include "JackStack.h"
#include "SendGate.h"

// Delegates with the default `Direction`, `Output`, on a stack no other backend shares.
JackMidiBackend::JackMidiBackend() : JackMidiBackend(std::make_shared<JackStack>()) {}

JackMidiBackend::JackMidiBackend(std::shared_ptr<JackStack> stack, JackStack::Direction port)
    : m_stack(std::move(stack)), m_port(port)
{
}

JackMidiBackend::~JackMidiBackend()
{
    // The listener is cleared before the close, so the stack's thread, which calls it under the
    // stack's mutex, no longer reaches this object once it is gone.
    m_stack->setListener(m_port, nullptr);
    m_stack->close(m_port);
}

std::vector<std::string> JackMidiBackend::portNames()
{
    return m_stack->portNames(m_port);
}

void JackMidiBackend::open(int index)
{
    m_stack->open(m_port, index);
}

void JackMidiBackend::close()
{
    m_stack->close(m_port);
}

bool JackMidiBackend::isOpen() const
{
    return m_stack->isOpen(m_port);
}

void JackMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    m_stack->send(m_port, bytes, size, SendGate::GuiSender);
}

void JackMidiBackend::sendFromThru(const unsigned char* bytes, std::size_t size)
{
    m_stack->send(m_port, bytes, size, SendGate::ThruSender);
}

bool JackMidiBackend::thruSend(const unsigned char* bytes, std::size_t size) noexcept
{
    // A refusal (closed, away, full) is the only case that throws, and the
    // thru drops that message rather than wait.
    try {
        sendFromThru(bytes, size);
    } catch (...) {
        // Any exception becomes false, keeping the promise of `noexcept` on the thru's thread.
        return false;
    }
    return true;
}

bool JackMidiBackend::playerSend(const unsigned char* bytes, std::size_t size) noexcept
{
    try {
        // Like `thruSend`, but entering the gate as the player, so a refusal again returns false
        // instead of throwing.
        m_stack->send(m_port, bytes, size, SendGate::PlayerSender);
    } catch (...) {
        return false;
    }
    return true;
}

void JackMidiBackend::setPortListener(MidiPortListener listener)
{
    m_stack->setListener(m_port, std::move(listener));
}

std::size_t JackMidiBackend::maxMessageSize() const
{
    return m_stack->maxMessageSize(m_port);
}

bool JackMidiBackend::waitUntilSent(std::chrono::milliseconds timeout)
{
    return m_stack->waitUntilSent(m_port, timeout);
}
