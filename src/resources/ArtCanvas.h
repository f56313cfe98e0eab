#pragma once

#include <QImage>
#include <QSize>

#include <cmath>

// A transparent picture of `logical` size drawn at the screen's pixel ratio:
// painters draw in logical coordinates and the result stays crisp.
inline QImage artCanvas(QSize logical, qreal devicePixelRatio)
{
    QImage image(int(std::ceil(logical.width() * devicePixelRatio)),
                 int(std::ceil(logical.height() * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}
