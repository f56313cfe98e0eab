#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window of a given frame goes when a stored position may lie off
// every screen (a monitor unplugged): the stored place when the frame meets a
// screen's available area, else the nearest place that puts the whole frame
// on the nearest screen.
QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens);
