/*
 * Owns the installed drivers by name in m_installed. m_open holds open handles as non-owning
 * pointers into those drivers. OpenDriver calls the driver's open and hands out increasing handles
 * from 1. SendDriverMessage and CloseDriver look the handle up and yield 0 for handle 0 or an
 * unknown handle. Reinstalling a name closes and drops that driver's handles before replacing it,
 * so no handle outlives its driver.
 */
#include "CardDriverHost.h"

#include <algorithm>
#include <cctype>

namespace {
bool sameName(std::string_view a, std::string_view b)
{
    // Characters go to tolower as unsigned char, since a negative char there is undefined.
    // "ZPKAUDIO.DRV" matches "zpkaudio.drv".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

CardDriverHost::CardDriverHost() = default;

CardDriverHost::~CardDriverHost()
{
    // Each CloseDriver erases its entry, so the loop ends. The drivers themselves are destroyed
    // with m_installed afterwards.
    while (!m_open.empty())
        CloseDriver(m_open.back().first);
}

CardDriver& CardDriverHost::install(std::string_view name, std::unique_ptr<CardDriver> driver)
{
    for (auto& [installedName, current] : m_installed) {
        if (!sameName(installedName, name))
            continue;
        // Each open handle of the old driver costs one close() call and is dropped before the
        // unique_ptr is replaced.
        for (auto it = m_open.begin(); it != m_open.end();) {
            if (it->second == current.get()) {
                current->close();
                it = m_open.erase(it);
            } else {
                ++it;
            }
        }
        current = std::move(driver);
        return *current;
    }
    // A driver object does not move when the vector grows, so the returned reference and the
    // pointers in m_open stay valid.
    m_installed.emplace_back(std::string(name), std::move(driver));
    return *m_installed.back().second;
}

CardDriver* CardDriverHost::installed(std::string_view name) const
{
    for (const auto& [installedName, driver] : m_installed)
        if (sameName(installedName, name))
            return driver.get();
    return nullptr;
}

DriverHandle CardDriverHost::OpenDriver(std::string_view name, DriverParam, DriverParam)
{
    CardDriver* driver = installed(name);
    if (!driver)
        return 0;
    driver->open();
    // Handles are never reused, so a closed handle stays unknown. Opening the same driver twice
    // gives two handles and two open() calls.
    const DriverHandle handle = m_nextHandle++;
    m_open.emplace_back(handle, driver);
    return handle;
}

CardDriver* CardDriverHost::driverFor(DriverHandle handle) const
{
    if (handle == 0)
        return nullptr;
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [handle](const auto& entry) { return entry.first == handle; });
    return it == m_open.end() ? nullptr : it->second;
}

DriverResult CardDriverHost::SendDriverMessage(DriverHandle handle, std::uint32_t message,
                                               DriverParam param1, DriverParam param2)
{
    CardDriver* driver = driverFor(handle);
    return driver ? driver->driverMessage(message, param1, param2) : 0;
}

DriverResult CardDriverHost::CloseDriver(DriverHandle handle, DriverParam, DriverParam)
{
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [handle](const auto& entry) { return entry.first == handle; });
    // Handle 0 and handles already closed return 0 without calling close(); a real close returns
    // 1.
    if (handle == 0 || it == m_open.end())
        return 0;
    CardDriver* driver = it->second;
    m_open.erase(it);
    driver->close();
    return 1;
}
