/*
 * An input backend that forwards each call to the shared `JackStack` under its `Direction`. `open`
 * installs the sink before the port is asked for and removes it again when the request throws, so
 * no sink stays attached to a port that was never opened.
 */
#include "JackMidiInputBackend.h"

#include "JackStack.h"

JackMidiInputBackend::JackMidiInputBackend(std::shared_ptr<JackStack> stack,
                                           JackStack::Direction port)
    : m_stack(std::move(stack)), m_port(port)
{
}

JackMidiInputBackend::~JackMidiInputBackend()
{
    m_stack->setListener(m_port, nullptr);
    m_stack->close(m_port);
}

std::vector<std::string> JackMidiInputBackend::portNames()
{
    return m_stack->portNames(m_port);
}

void JackMidiInputBackend::open(int index, MidiInputSink& sink, const Options& options)
{
    // Checked before the sink is set, so a second open cannot replace the sink of the one already
    // open.
    if (m_stack->isOpen(m_port))
        throw MidiBackendError("MIDI input port already open");
    // Set first: what arrives as soon as the port is connected is kept.
    m_stack->setInputSink(m_port, &sink, options);
    try {
        m_stack->open(m_port, index);
    } catch (...) {
        // Clears the sink and waits until any delivery under way has ended, so the caller's sink
        // is not used after this throws.
        m_stack->stopInput(m_port);
        throw;
    }
}

void JackMidiInputBackend::close()
{
    m_stack->close(m_port);
}

bool JackMidiInputBackend::isOpen() const
{
    return m_stack->isOpen(m_port);
}

void JackMidiInputBackend::setPortListener(MidiPortListener listener)
{
    m_stack->setListener(m_port, std::move(listener));
}
