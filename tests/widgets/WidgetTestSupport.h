#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// Small pictures for widget tests.
inline QImage solidImage(QSize size, const QColor& colour, qreal ratio = 1.0)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(colour);
    return image;
}

// Colour of the logical pixel p of an image drawn at any ratio.
inline QColor logicalPixel(const QImage& image, QPoint p)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int((p.x() + 0.5) * ratio), int((p.y() + 0.5) * ratio));
}
