#pragma once

#include <QPoint>

// Places on the console's panel that the GUI tests click, in panel coordinates.

// Strip 1's oscillator button.
inline const QPoint OscButton1(15 + 17, 42 + 6);
