#pragma once

#include "CardDriver.h"
#include "DriverMessage.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The card's driver file.
inline constexpr char CardDriverName[] = "zpkaudio.drv";

// The installable-driver calls: drivers are installed under a file name, and
// a caller opens one by that name, sends it messages and closes it again. A
// name with no driver opens as handle 0, and every message to handle 0 (or to
// a handle already closed) yields 0, so a missing driver reads as "nothing
// there" rather than failing.
class CardDriverHost
{
public:
    CardDriverHost();
    ~CardDriverHost();
    CardDriverHost(const CardDriverHost&) = delete;
    CardDriverHost& operator=(const CardDriverHost&) = delete;

    // Installs `driver` under `name` (names compare without case), replacing
    // one installed before; a driver still open is closed first.
    CardDriver& install(std::string_view name, std::unique_ptr<CardDriver> driver);
    CardDriver* installed(std::string_view name) const;

    DriverHandle OpenDriver(std::string_view name, DriverParam section = 0, DriverParam param = 0);
    DriverResult SendDriverMessage(DriverHandle handle, std::uint32_t message, DriverParam param1,
                                   DriverParam param2);
    DriverResult CloseDriver(DriverHandle handle, DriverParam param1 = 0, DriverParam param2 = 0);

    // Handles opened and not closed yet.
    int openCount() const { return int(m_open.size()); }

private:
    CardDriver* driverFor(DriverHandle handle) const;

    std::vector<std::pair<std::string, std::unique_ptr<CardDriver>>> m_installed;
    std::vector<std::pair<DriverHandle, CardDriver*>> m_open;
    DriverHandle m_nextHandle = 1;
};
