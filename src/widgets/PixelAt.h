#pragma once

#include <QPoint>
#include <QPointF>
#include <QtMath>

// The pixel a pointer position falls in: floored, so -0.5 is pixel -1, not 0.
inline QPoint pixelAt(const QPointF& position)
{
    return QPoint(qFloor(position.x()), qFloor(position.y()));
}
