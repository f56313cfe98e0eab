#pragma once

#include "CardDriverHost.h"

// One short use of a driver: opened by name on construction, closed on
// destruction, also when the caller leaves early.
class DriverConnection
{
public:
    explicit DriverConnection(CardDriverHost& host, std::string_view name = CardDriverName);
    ~DriverConnection();
    DriverConnection(const DriverConnection&) = delete;
    DriverConnection& operator=(const DriverConnection&) = delete;

    // 0 when no driver is installed under the name.
    DriverHandle handle() const { return m_handle; }
    DriverResult send(std::uint32_t message, DriverParam param1 = 0, DriverParam param2 = 0);

private:
    CardDriverHost& m_host;
    DriverHandle m_handle;
};
