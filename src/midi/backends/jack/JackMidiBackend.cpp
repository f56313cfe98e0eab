#include "JackMidiBackend.h"

#include "JackStack.h"
#include "SendGate.h"

JackMidiBackend::JackMidiBackend() : JackMidiBackend(std::make_shared<JackStack>()) {}

JackMidiBackend::JackMidiBackend(std::shared_ptr<JackStack> stack) : m_stack(std::move(stack)) {}

JackMidiBackend::~JackMidiBackend()
{
    m_stack->setListener(JackStack::Output, nullptr);
    m_stack->close(JackStack::Output);
}

std::vector<std::string> JackMidiBackend::portNames()
{
    return m_stack->portNames(JackStack::Output);
}

void JackMidiBackend::open(int index)
{
    m_stack->open(JackStack::Output, index);
}

void JackMidiBackend::close()
{
    m_stack->close(JackStack::Output);
}

bool JackMidiBackend::isOpen() const
{
    return m_stack->isOpen(JackStack::Output);
}

void JackMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    m_stack->send(bytes, size, SendGate::GuiSender);
}

void JackMidiBackend::sendFromThru(const unsigned char* bytes, std::size_t size)
{
    m_stack->send(bytes, size, SendGate::ThruSender);
}

bool JackMidiBackend::thruSend(const unsigned char* bytes, std::size_t size) noexcept
{
    // A refusal (closed, away, full) is the only case that throws, and the
    // thru drops that message rather than wait.
    try {
        sendFromThru(bytes, size);
    } catch (...) {
        return false;
    }
    return true;
}

bool JackMidiBackend::playerSend(const unsigned char* bytes, std::size_t size) noexcept
{
    try {
        m_stack->send(bytes, size, SendGate::PlayerSender);
    } catch (...) {
        return false;
    }
    return true;
}

void JackMidiBackend::setPortListener(MidiPortListener listener)
{
    m_stack->setListener(JackStack::Output, std::move(listener));
}

std::size_t JackMidiBackend::maxMessageSize() const
{
    return m_stack->maxMessageSize();
}

bool JackMidiBackend::waitUntilSent(std::chrono::milliseconds timeout)
{
    return m_stack->waitUntilSent(timeout);
}
