#include "JackMidiInputBackend.h"

#include "JackStack.h"

JackMidiInputBackend::JackMidiInputBackend(std::shared_ptr<JackStack> stack)
    : m_stack(std::move(stack))
{
}

JackMidiInputBackend::~JackMidiInputBackend()
{
    m_stack->setListener(JackStack::Input, nullptr);
    m_stack->close(JackStack::Input);
}

std::vector<std::string> JackMidiInputBackend::portNames()
{
    return m_stack->portNames(JackStack::Input);
}

void JackMidiInputBackend::open(int index, MidiInputSink& sink, const Options& options)
{
    if (m_stack->isOpen(JackStack::Input))
        throw MidiBackendError("MIDI input port already open");
    // Set first: what arrives as soon as the port is connected is kept.
    m_stack->setInputSink(&sink, options);
    try {
        m_stack->open(JackStack::Input, index);
    } catch (...) {
        m_stack->stopInput();
        throw;
    }
}

void JackMidiInputBackend::close()
{
    m_stack->close(JackStack::Input);
}

bool JackMidiInputBackend::isOpen() const
{
    return m_stack->isOpen(JackStack::Input);
}

void JackMidiInputBackend::setPortListener(MidiPortListener listener)
{
    m_stack->setListener(JackStack::Input, std::move(listener));
}
