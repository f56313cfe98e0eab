#pragma once

#include <functional>
#include <string>

// A page as small as it gets, for benchmarks: a blocking TCP socket that
// opens the remote's WebSocket, sends masked text frames and throws away
// what it is sent. Nothing of Qt, so it can run beside the console's event
// loop on any thread.
class RawWebSocket
{
public:
    RawWebSocket() = default;
    ~RawWebSocket();
    RawWebSocket(const RawWebSocket&) = delete;
    RawWebSocket& operator=(const RawWebSocket&) = delete;

    // Connects and sends the handshake; `pump` runs while waiting for the
    // answer (the console's event loop when it runs on this thread).
    bool open(int port, const std::string& token, const std::function<void()>& pump);
    bool sendText(const std::string& text);
    // Reads and drops whatever has arrived, without waiting.
    void drain();
    // Whatever has arrived, frames and all (the console's frames are not
    // masked, so its JSON text can be searched as it is), without waiting.
    std::string readAvailable();

private:
    int m_fd = -1;
};
