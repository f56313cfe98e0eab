#pragma once

#include <QRectF>
#include <QSize>

class QPainter;

// The main window's background: a graphite desk with sixteen raised strip
// columns and engraved captions, 662 x 595 logical pixels.
namespace PanelArt {

constexpr QSize Size{662, 595};
constexpr int StripPitch = 40;

void paint(QPainter& p);

// The desk's graphite for any picture of the skin: the top-to-bottom
// gradient and a faint vertical brushed grain (a fixed seed, so every paint
// of one picture looks the same).
void paintDesk(QPainter& p, const QRectF& area, quint32 grainSeed);

} // namespace PanelArt
