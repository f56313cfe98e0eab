#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The about box's picture, 249 x 150 logical pixels: a piece of the desk with
// the console's mark, an LCD window for the version and a recessed LCD strip
// for the news ticker. The rectangles tell the box where its texts go.
namespace AboutArt {

constexpr QSize Size{249, 150};
constexpr QRect VersionWindow{171, 7, 70, 15};
constexpr QRect TickerWindow{7, 130, 235, 15};
constexpr QRect Ticker{9, 132, 231, 11};

void paint(QPainter& p);

} // namespace AboutArt
