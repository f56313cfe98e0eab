/*
 * Receives MIDI through an RtMidiIn owned by an RtMidiEndpoint. Its callback, onMessage, gets only
 * a pointer to m_delivery and forwards each message to the sink stored there. open stores the sink
 * before opening. close and the destructor call stopDelivery, which clears the sink and waits
 * until no callback is inside it. The gate hooks do nothing, because the sink pointer guards
 * delivery instead.
 */
#include "RtMidiInputBackend.h"

#include "RtMidiEndpoint.h"
#include "RtMidiStack.h"

#include <thread>

RtMidiInputBackend::RtMidiInputBackend(std::shared_ptr<RtMidiStack> stack, const char* client,
                                       const char* port)
    : m_stack(std::move(stack))
{
    const RtMidi::Api api = m_stack->api();
    RtMidiEndpoint::Hooks hooks;
    // The callback's user data is the Delivery, not this. Until prepare runs, all three ignore
    // flags drop sysex, timing and sensing.
    hooks.create = [api, client, delivery = &m_delivery]() -> std::shared_ptr<RtMidi> {
        std::shared_ptr<RtMidiIn> in = RtMidiEndpoint::createRtMidi<RtMidiIn>(api, client);
        in->setCallback(&RtMidiInputBackend::onMessage, delivery);
        in->ignoreTypes(true, true, true);
        return in;
    };
    // prepare runs before each open and each reopen by watch, so the options apply to every
    // subscription.
    hooks.prepare = [this](RtMidi& object) {
        auto& in = static_cast<RtMidiIn&>(object);
        // Clock and active sensing go on through the thru; TMidiInput keeps
        // them out of the window's queue.
        in.ignoreTypes(!m_options.sysex, false, false);
        // Buffer sizes matter only when sysex is kept.
        if (m_options.sysex)
            in.setBufferSize(static_cast<unsigned>(m_options.sysexBufferSize),
                             m_options.sysexBufferCount);
    };
    hooks.closeGate = [](const std::string&) {};
    hooks.openGate = [](RtMidi&, const std::string&) {};
    std::lock_guard lock(m_stack->mutex());
    m_endpoint = std::make_unique<RtMidiEndpoint>(*m_stack, RtMidiEndpoint::Direction::Input,
                                                  client, port, std::move(hooks));
    m_endpoint->ensureObject();
}

RtMidiInputBackend::~RtMidiInputBackend()
{
    // Delivery stops before the lock is taken and the port closed, so no message reaches the sink
    // during teardown.
    stopDelivery();
    std::lock_guard lock(m_stack->mutex());
    m_endpoint->close();
    m_endpoint.reset();
}

std::string RtMidiInputBackend::apiName() const
{
    return m_stack->apiName();
}

std::vector<std::string> RtMidiInputBackend::portNames()
{
    std::lock_guard lock(m_stack->mutex());
    return m_endpoint->portNames();
}

void RtMidiInputBackend::open(int index, MidiInputSink& sink, const Options& options)
{
    std::lock_guard lock(m_stack->mutex());
    // Checked before the sink or options change, so an open port keeps its sink.
    if (m_endpoint->isOpen())
        throw MidiBackendError("MIDI input port already open");
    m_options = options;
    // Set first: what arrives as soon as the port is connected is kept.
    m_delivery.sink.store(&sink, std::memory_order_seq_cst);
    try {
        m_endpoint->open(index);
    } catch (...) {
        // The sink is cleared again, so a failed open leaves no sink that messages could reach.
        stopDelivery();
        throw;
    }
}

void RtMidiInputBackend::stopDelivery()
{
    // Clearing the sink before polling busy, both seq_cst, means that either a callback sees no
    // sink or this loop sees it busy.
    m_delivery.sink.store(nullptr, std::memory_order_seq_cst);
    // A delivery under way is over in microseconds.
    while (m_delivery.busy.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

void RtMidiInputBackend::close()
{
    // The stack's lock is not held while waiting for a delivery to finish.
    stopDelivery();
    std::lock_guard lock(m_stack->mutex());
    m_endpoint->close();
}

bool RtMidiInputBackend::isOpen() const
{
    return m_endpoint->isOpen();
}

void RtMidiInputBackend::setPortListener(MidiPortListener listener)
{
    std::lock_guard lock(m_stack->mutex());
    m_endpoint->setListener(std::move(listener));
}

void RtMidiInputBackend::onMessage(double, std::vector<unsigned char>* message, void* delivery)
{
    auto* d = static_cast<Delivery*>(delivery);
    // busy is raised before the sink is read; this order pairs with stopDelivery's
    // store-then-poll.
    d->busy.store(true, std::memory_order_seq_cst);
    if (MidiInputSink* sink = d->sink.load(std::memory_order_seq_cst))
        sink->receive(message->data(), message->size());
    d->busy.store(false, std::memory_order_release);
}
