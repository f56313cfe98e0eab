#pragma once

// Pixels from one strip's controls to the next strip's, in the 640-wide window.
inline constexpr int StripPitch = 40;
