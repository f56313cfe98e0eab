#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QString>

// The console's defaults: strip records by aspect, channel labels and strip
// names.
namespace StripDefaults {

// Sets the fields of all 16 records that `aspect` covers (All: every field,
// then every sub-reset in order). Aspects beyond Solos change nothing.
void reset(StripArray& strips, MixerAspect aspect);
// "Fader 1" .. "Fader 16".
QString label(int strip);
// "CH. 1" .. "CH.16".
QString stripName(int strip);

} // namespace StripDefaults
