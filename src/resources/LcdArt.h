#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// An LCD window: green glass with a one-pixel inner bevel, unlit segment
// ghosts and lit text right-aligned like a meter.
namespace LcdArt {

enum class Face { Numeric, Text };

void paintGlass(QPainter& p, const QRectF& rect);
void paintText(QPainter& p, const QRectF& rect, const QString& text, Face face);

} // namespace LcdArt
