#pragma once

#include <QRectF>

class QPainter;

// The channel fader: a recessed slot with a centre line and scale ticks
// (every 10 units, longer every 50), and a brushed silver cap.
namespace FaderArt {

// `slotTop`/`slotBottom` are the thumb centre's travel; ticks are placed for
// the range minimum..maximum.
void paintSlot(QPainter& p, const QRectF& rect, double slotTop, double slotBottom, int minimum,
               int maximum);
void paintThumb(QPainter& p, const QRectF& thumb, bool active);

} // namespace FaderArt
