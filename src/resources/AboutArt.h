#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The about box's picture, 249 x 150 logical pixels: a piece of the desk with
// the console's mark and a recessed LCD strip where the box puts its news
// ticker.
namespace AboutArt {

constexpr QSize Size{249, 150};
constexpr QRect TickerWindow{7, 130, 235, 15};
constexpr QRect Ticker{9, 132, 231, 11};

void paint(QPainter& p);

} // namespace AboutArt
