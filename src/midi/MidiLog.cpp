/*
 * Debug and info messages of this category stay off unless logging rules enable them.
 */
#include "MidiLog.h"

Q_LOGGING_CATEGORY(lcMidi, "tarnovelle.midi", QtWarningMsg)
