#pragma once

// Accessibility for the LCD display and the fader: the display reads as
// static text, the fader exposes its value (read and set) to assistive
// technology. install() is idempotent and cheap.
namespace WidgetAccessibility {
void install();
}
