#pragma once

// Accessibility for the console's own widgets: the LCD display reads as
// static text, the check box as a check box that can be pressed, and the
// fader, knob, pan and group selector expose their value (read and set) to
// assistive technology. install() is idempotent and cheap.
namespace WidgetAccessibility {
void install();
}
