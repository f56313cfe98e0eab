/*
 * Runs a second JACK client, stored as void* and cast back by jackClient(), that watches the
 * server and its ports. connectToServer() opens it without starting a server and installs the
 * shutdown and port-registration callbacks, which forward to the Hooks on libjack's threads.
 * m_alive is written from those threads and read elsewhere, hence atomic. Port queries return
 * empty, null or 0 while there is no client. releaseClient() detaches the client and hands back
 * its close, so the possibly slow jack_client_close runs where the caller chooses; the destructor
 * closes whatever is still held.
 */
#include "JackMonitor.h"

#include "MidiLog.h"

#include <algorithm>
#include <cerrno>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <string_view>

namespace {

jack_client_t* jackClient(void* client)
{
    return static_cast<jack_client_t*>(client);
}

// libjack prints its complaints (no server, lost connection) on stderr by
// default; they belong in the MIDI log.
void routeJackMessages()
{
    // The libjack handlers are process-wide, so they are installed once however many monitors are
    // built.
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
        jack_set_info_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
    });
}

// The names in a list libjack allocated, which is then freed.
std::vector<std::string> takeNames(const char** names)
{
    std::vector<std::string> result;
    // A null list is taken as empty.
    for (const char** name = names; name != nullptr && *name != nullptr; ++name)
        result.emplace_back(*name);
    jack_free(names);
    return result;
}

std::string escapedForRegex(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        // jack_get_ports reads its pattern as a regular expression, so "a.b" becomes "a\.b" and
        // matches only a literal dot.
        if (std::string_view(R"(\^$.|?*+()[]{})").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

unsigned long direction(bool inputs)
{
    // JACK names direction from the port's side: JackPortIsInput ports receive.
    return inputs ? JackPortIsInput : JackPortIsOutput;
}

} // namespace

JackMonitor::JackMonitor(std::string clientName, Hooks hooks)
    : m_clientName(std::move(clientName)), m_hooks(hooks)
{
    routeJackMessages();
}

JackMonitor::~JackMonitor()
{
    if (m_client != nullptr)
        jack_client_close(jackClient(m_client));
}

void JackMonitor::onShutdown(int, const char* reason, void* self)
{
    auto* monitor = static_cast<JackMonitor*>(self);
    // The release store pairs with the acquire load in alive().
    monitor->m_alive.store(false, std::memory_order_release);
    qCDebug(lcMidi) << "JACK server gone:" << reason;
    if (monitor->m_hooks.serverGone != nullptr)
        monitor->m_hooks.serverGone(monitor->m_hooks.context);
}

void JackMonitor::onPortRegistration(std::uint32_t port, int registered, void* self)
{
    auto* monitor = static_cast<JackMonitor*>(self);
    if (registered) {
        if (monitor->m_hooks.portRegistered != nullptr)
            monitor->m_hooks.portRegistered(monitor->m_hooks.context);
        return;
    }
    // The id is resolved to a handle so the hook can compare it with a pointer got earlier from
    // port().
    if (monitor->m_hooks.portUnregistered != nullptr)
        monitor->m_hooks.portUnregistered(jack_port_by_id(jackClient(monitor->m_client), port),
                                          monitor->m_hooks.context);
}

bool JackMonitor::connectToServer()
{
    // An existing client is kept: this returns false once its server has gone, until
    // releaseClient().
    if (m_client != nullptr)
        return alive();
    jack_status_t status{};
    // JackNoStartServer makes the open fail instead of launching a server.
    jack_client_t* client = jack_client_open(m_clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    m_client = client;
    // Both callbacks are set before jack_activate, since libjack accepts them only on an inactive
    // client.
    jack_on_info_shutdown(
        client,
        [](jack_status_t code, const char* reason, void* self) {
            onShutdown(static_cast<int>(code), reason, self);
        },
        this);
    jack_set_port_registration_callback(
        client,
        [](jack_port_id_t port, int registered, void* self) {
            onPortRegistration(port, registered, self);
        },
        this);
    m_alive.store(true, std::memory_order_release);
    // A failed activation still returns true: queries and connecting work, only port changes are
    // not reported.
    if (jack_activate(client) != 0)
        qCDebug(lcMidi) << "JACK monitor not activated: ports that go are noticed late";
    return true;
}

std::function<void()> JackMonitor::releaseClient()
{
    void* client = m_client;
    // Cleared at once, so later calls see no client even before the returned close runs.
    m_client = nullptr;
    m_alive.store(false, std::memory_order_release);
    if (client == nullptr)
        return [] {};
    return [client] { jack_client_close(jackClient(client)); };
}

std::uint32_t JackMonitor::periodFrames() const noexcept
{
    return m_client != nullptr ? jack_get_buffer_size(jackClient(m_client)) : 0;
}

std::uint32_t JackMonitor::sampleRate() const
{
    return m_client != nullptr ? jack_get_sample_rate(jackClient(m_client)) : 0;
}

std::size_t JackMonitor::midiBufferSize() const
{
    return m_client != nullptr
               ? jack_port_type_get_buffer_size(jackClient(m_client), JACK_DEFAULT_MIDI_TYPE)
               : 0;
}

std::uint32_t JackMonitor::lastFrameTime() const noexcept
{
    return m_client != nullptr ? jack_last_frame_time(jackClient(m_client)) : 0;
}

std::vector<std::string> JackMonitor::midiPorts(bool inputs) const
{
    if (m_client == nullptr)
        return {};
    return takeNames(
        jack_get_ports(jackClient(m_client), nullptr, JACK_DEFAULT_MIDI_TYPE, direction(inputs)));
}

std::vector<std::string> JackMonitor::portsNamed(const std::string& shortName, bool inputs) const
{
    if (m_client == nullptr)
        return {};
    // shortName "out" gives ":out$", which matches "synth:out" but not "synth:out2".
    const std::string pattern = ":" + escapedForRegex(shortName) + "$";
    return takeNames(jack_get_ports(jackClient(m_client), pattern.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                    direction(inputs)));
}

const void* JackMonitor::port(const std::string& name) const
{
    if (m_client == nullptr)
        return nullptr;
    return jack_port_by_name(jackClient(m_client), name.c_str());
}

std::uint64_t JackMonitor::portIdentity(const std::string& name) const
{
    if (m_client == nullptr)
        return 0;
    const jack_port_t* handle = jack_port_by_name(jackClient(m_client), name.c_str());
    // 0 also stands for no port by that name.
    return handle != nullptr ? jack_port_uuid(handle) : 0;
}

bool JackMonitor::isConnected(const std::string& source, const std::string& destination) const
{
    if (m_client == nullptr)
        return false;
    jack_client_t* client = jackClient(m_client);
    // The destination's connections are listed and searched for the source.
    jack_port_t* port = jack_port_by_name(client, destination.c_str());
    if (port == nullptr)
        return false;
    const std::vector<std::string> connections =
        takeNames(jack_port_get_all_connections(client, port));
    return std::find(connections.begin(), connections.end(), source) != connections.end();
}

bool JackMonitor::connect(const std::string& source, const std::string& destination)
{
    if (!alive())
        return false;
    const int result = jack_connect(jackClient(m_client), source.c_str(), destination.c_str());
    // EEXIST counts as success, but the result is read back with isConnected() rather than
    // trusted.
    return (result == 0 || result == EEXIST) && isConnected(source, destination);
}
