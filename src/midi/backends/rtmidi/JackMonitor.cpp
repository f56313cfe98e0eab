#include "JackMonitor.h"

#include "MidiLog.h"

#include <algorithm>
#include <cerrno>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

jack_client_t* jackClient(void* client)
{
    return static_cast<jack_client_t*>(client);
}

// libjack prints its complaints (no server, lost connection) on stderr by
// default; they belong in the MIDI log.
void routeJackMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
        jack_set_info_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
    });
}

} // namespace

JackMonitor::JackMonitor(std::string clientName) : m_clientName(std::move(clientName))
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
    // Runs on a libjack thread: only flags the loss.
    auto* monitor = static_cast<JackMonitor*>(self);
    monitor->m_alive.store(false);
    if (monitor->m_shutdownHandler != nullptr)
        monitor->m_shutdownHandler(monitor->m_shutdownContext);
    qCDebug(lcMidi) << "JACK server gone:" << reason;
}

void JackMonitor::setShutdownHandler(void (*handler)(void*), void* context)
{
    m_shutdownHandler = handler;
    m_shutdownContext = context;
}

bool JackMonitor::connectToServer()
{
    if (alive())
        return true;
    if (m_client != nullptr) {
        // The server this client belonged to has shut down.
        jack_client_close(jackClient(m_client));
        m_client = nullptr;
    }
    jack_status_t status{};
    jack_client_t* client = jack_client_open(m_clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    jack_on_info_shutdown(
        client,
        [](jack_status_t code, const char* reason, void* self) {
            onShutdown(static_cast<int>(code), reason, self);
        },
        this);
    m_client = client;
    m_alive.store(true);
    return true;
}

std::uint32_t JackMonitor::periodFrames() const
{
    return alive() ? jack_get_buffer_size(jackClient(m_client)) : 0;
}

std::uint32_t JackMonitor::sampleRate() const
{
    return alive() ? jack_get_sample_rate(jackClient(m_client)) : 0;
}

std::size_t JackMonitor::midiBufferSize() const
{
    return alive() ? jack_port_type_get_buffer_size(jackClient(m_client), JACK_DEFAULT_MIDI_TYPE)
                   : 0;
}

bool JackMonitor::waitCycles(int cycles)
{
    using namespace std::chrono;
    if (!alive() || cycles <= 0)
        return alive();
    jack_client_t* client = jackClient(m_client);
    const jack_nframes_t period = jack_get_buffer_size(client);
    const jack_nframes_t rate = jack_get_sample_rate(client);
    if (period == 0 || rate == 0)
        return false;

    const auto cycleTime = microseconds(std::int64_t(period) * 1'000'000 / rate);
    // A loaded machine runs the cycles late; the bound only keeps a stalled
    // server from holding the caller for long.
    const auto deadline = steady_clock::now() + cycleTime * (cycles * 4) + milliseconds(50);
    const auto pause = std::clamp<microseconds>(cycleTime / 4, microseconds(100), milliseconds(5));
    const jack_nframes_t needed = period * static_cast<jack_nframes_t>(cycles);
    const jack_nframes_t start = jack_last_frame_time(client);
    while (alive()) {
        if (jack_nframes_t(jack_last_frame_time(client) - start) >= needed)
            return true;
        if (steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return false;
}

namespace {

// The names in a list libjack allocated, which is then freed.
std::vector<std::string> takeNames(const char** names)
{
    std::vector<std::string> result;
    for (const char** name = names; name != nullptr && *name != nullptr; ++name)
        result.emplace_back(*name);
    jack_free(names);
    return result;
}

std::string escapedForRegex(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (std::string_view(R"(\^$.|?*+()[]{})").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::vector<std::string> JackMonitor::midiOutputPorts(const std::string& shortName) const
{
    if (!alive())
        return {};
    const std::string pattern = ":" + escapedForRegex(shortName) + "$";
    return takeNames(jack_get_ports(jackClient(m_client), pattern.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                    JackPortIsOutput));
}

bool JackMonitor::isConnected(const std::string& source, const std::string& destination) const
{
    if (!alive())
        return false;
    jack_client_t* client = jackClient(m_client);
    jack_port_t* port = jack_port_by_name(client, destination.c_str());
    if (port == nullptr)
        return false;
    const std::vector<std::string> connections =
        takeNames(jack_port_get_all_connections(client, port));
    return std::find(connections.begin(), connections.end(), source) != connections.end();
}

bool JackMonitor::connectPorts(const std::string& source, const std::string& destination,
                               std::chrono::milliseconds patience)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + patience;
    while (alive()) {
        const int result = jack_connect(jackClient(m_client), source.c_str(), destination.c_str());
        if ((result == 0 || result == EEXIST) && isConnected(source, destination))
            return true;
        if (steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
}
