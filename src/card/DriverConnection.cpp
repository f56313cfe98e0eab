/*
 * Ties one handle to a scope. The constructor opens by name, send forwards on that handle, and the
 * destructor closes it. With handle 0, every send and the close yield 0.
 */
#include "DriverConnection.h"

DriverConnection::DriverConnection(CardDriverHost& host, std::string_view name)
    : m_host(host), m_handle(host.OpenDriver(name))
{
}

DriverConnection::~DriverConnection()
{
    m_host.CloseDriver(m_handle);
}

DriverResult DriverConnection::send(std::uint32_t message, DriverParam param1, DriverParam param2)
{
    return m_host.SendDriverMessage(m_handle, message, param1, param2);
}
