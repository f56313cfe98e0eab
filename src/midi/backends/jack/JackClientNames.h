#pragma once

#include <mutex>
#include <string>
#include <vector>

// The JACK names of the console's clients while they are open (the main one
// and the controller's), shared by their stacks so that neither offers the
// other's ports as places to connect to. Names are as the server gave them.
class JackClientNames
{
public:
    void add(const std::string& client);
    void remove(const std::string& client);
    // Whether the full JACK port name belongs to one of the clients.
    bool ownsPort(const std::string& portName) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_clients;
};
