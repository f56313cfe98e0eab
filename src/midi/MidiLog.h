#pragma once

#include <QLoggingCategory>

// Diagnostics of the MIDI layer (RtMidi and JACK chatter); off unless
// enabled with QT_LOGGING_RULES="tarnovelle.midi.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcMidi)
