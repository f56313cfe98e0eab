/*
 * Keeps the names of open clients in a list guarded by one mutex, so `add`, `remove` and
 * `ownsPort` may run on any threads at once; a port belongs to a client when its name is that
 * client's name followed by a colon.
 */
#include "JackClientNames.h"

#include <algorithm>

void JackClientNames::add(const std::string& client)
{
    std::lock_guard lock(m_mutex);
    m_clients.push_back(client);
}

void JackClientNames::remove(const std::string& client)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    // Only the first equal entry goes: a name added twice stays until removed twice.
    if (found != m_clients.end())
        m_clients.erase(found);
}

bool JackClientNames::ownsPort(const std::string& portName) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_clients.begin(), m_clients.end(), [&](const std::string& client) {
        // The colon check matters: a client "tarno" owns "tarno:Out" but not "tarnovelle:Out", and
        // the name alone owns nothing.
        return portName.size() > client.size() && portName.compare(0, client.size(), client) == 0 &&
               portName[client.size()] == ':';
    });
}
