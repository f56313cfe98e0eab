#pragma once

#include <QSize>

class QPainter;

// The start-up picture, 200 x 144 logical pixels.
namespace SplashArt {

constexpr QSize Size{200, 144};
void paint(QPainter& p);

} // namespace SplashArt
