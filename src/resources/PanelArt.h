#pragma once

#include <QSize>

class QPainter;

// The main window's background: a graphite desk with sixteen raised strip
// columns and engraved captions, 662 x 595 logical pixels.
namespace PanelArt {

constexpr QSize Size{662, 595};
constexpr int StripPitch = 40;

void paint(QPainter& p);

} // namespace PanelArt
