#pragma once

#include <string>

// A port's name without the numbers that change from one run to the next:
// the ALSA address RtMidi appends ("... 128:0") and bracketed client, port
// and process numbers ("FLUID Synth (4711)", "(4711:0)", "[130]").
// "FLUID Synth (123):Synth input port (123:0) 128:0" becomes
// "FLUID Synth:Synth input port".
std::string stablePortName(const std::string& rawName);
