#pragma once

#include <QIcon>
#include <QImage>

// The controller reference's tree pictures: a MIDI socket for the root (its
// ring lit while the root is selected) and a small knob for each controller.
namespace ReferenceArt {

constexpr int Side = 16;

enum class Picture { Root, Entry, RootSelected };

QImage picture(Picture which, qreal devicePixelRatio = 1.0);
// The root's icon shows the lit socket in the selected mode.
QIcon rootIcon();
QIcon entryIcon();

} // namespace ReferenceArt
