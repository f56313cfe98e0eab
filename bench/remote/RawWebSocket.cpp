/*
 * A WebSocket client over a loopback TCP socket. open connects, sends the upgrade request and
 * polls without blocking for the response header, running the caller's pump while nothing has
 * arrived. sendText writes one masked text frame, and drain and readAvailable empty the receive
 * buffer without waiting. All of them use the one descriptor, which the destructor closes, so open
 * has to come first.
 */
#include "RawWebSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

RawWebSocket::~RawWebSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawWebSocket::open(int port, const std::string& token, const std::function<void()>& pump)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    // Each small frame goes out at once instead of waiting to be joined with the next.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return false;
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string head = "GET /" + token + "/ws HTTP/1.1\r\nHost: " + host +
                             "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                             "Origin: http://" + host + "\r\n\r\n";
    if (::send(m_fd, head.data(), head.size(), MSG_NOSIGNAL) != ssize_t(head.size()))
        return false;
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reads until the blank line that ends the header: zero bytes means the server closed, and no
    // data yet runs pump so a server on this thread can answer.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n > 0)
            answer.append(buffer, std::size_t(n));
        else if (pump)
            pump();
    }
    // Succeeds only if the answer starts with status 101; rfind at position 0 tests the prefix.
    return answer.rfind("HTTP/1.1 101", 0) == 0;
}

bool RawWebSocket::sendText(const std::string& text)
{
    // Only the short length form, which fits up to 125 bytes in the second byte.
    if (text.size() > 125)
        return false;
    unsigned char frame[6 + 125];
    // FIN plus the text opcode; 0x80 in the next byte marks the payload as masked by the four
    // bytes that follow.
    frame[0] = 0x81;
    frame[1] = static_cast<unsigned char>(0x80 | text.size());
    const unsigned char mask[4] = {0x12, 0x34, 0x56, 0x78};
    std::memcpy(frame + 2, mask, 4);
    // E.g. byte 5 is XORed with mask[1], 0x34.
    for (std::size_t i = 0; i < text.size(); ++i)
        frame[6 + i] = static_cast<unsigned char>(text[i]) ^ mask[i % 4];
    const std::size_t size = 6 + text.size();
    return ::send(m_fd, frame, size, MSG_NOSIGNAL) == ssize_t(size);
}

void RawWebSocket::drain()
{
    char buffer[16384];
    while (::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

std::string RawWebSocket::readAvailable()
{
    std::string bytes;
    char buffer[16384];
    ssize_t n = 0;
    while ((n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        bytes.append(buffer, std::size_t(n));
    return bytes;
}
