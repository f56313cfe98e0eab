#pragma once

// Reads what jack_midi_dump printed: one message per line, as
// "   0: b2 07 64 control change (channel  2): controller   7, value 100".
// Lines that are not messages (warnings, overruns) are skipped.

#include <QString>
#include <vector>

using MidiBytes = std::vector<unsigned char>;

std::vector<MidiBytes> parseMidiDump(const QString& output);
