/*
 * Removes the numbers that change between runs from a port name, using two regular expressions
 * applied in turn.
 */
#include "StablePortName.h"

#include <regex>

std::string stablePortName(const std::string& rawName)
{
    static const std::regex trailingAddress(R"(\s+\d+:\d+\s*$)");
    static const std::regex bracketedNumber(R"(\s*(\(\d+(:\d+)?\)|\[\d+\]))");
    std::string name = std::regex_replace(rawName, trailingAddress, "");
    name = std::regex_replace(name, bracketedNumber, "");
    // A name made only of such numbers is returned unchanged.
    return name.empty() ? rawName : name;
}
