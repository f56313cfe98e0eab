#pragma once

#include "GuiSession.h"

#include <QString>

#include <string>
#include <vector>

// Messages as a JACK client received them, and how a failure prints them.
using Messages = std::vector<GuiSession::Message>;

inline GuiSession::Message cc(int channel, int controller, int value)
{
    return {static_cast<unsigned char>(0xB0 + channel), static_cast<unsigned char>(controller),
            static_cast<unsigned char>(value)};
}

// Whether every message is a controller 7 (the fader) on strip 3's channel.
inline bool allOnStrip3Fader(const Messages& msgs)
{
    for (const GuiSession::Message& m : msgs)
        if (m.size() != 3 || m[0] != 0xB2 || m[1] != 0x07)
            return false;
    return true;
}

// "b0 63 7f" lines, for failure output.
inline std::string hex(const Messages& messages)
{
    QString out;
    for (const auto& m : messages) {
        for (unsigned char b : m)
            out += QString::asprintf("%02x ", b);
        out += QLatin1Char('\n');
    }
    return out.toStdString();
}
