#include "KnobArt.h"

#include "SkinPalette.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

QImage KnobArt::face(qreal devicePixelRatio)
{
    const int device = int(std::ceil(Side * devicePixelRatio));
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(Side / 2.0, Side / 2.0);

    // Rim: a thin ring darker than the panel groove.
    p.setBrush(QColor(0x07, 0x08, 0x0a));
    p.drawEllipse(centre, Side / 2.0, Side / 2.0);

    // Skirt: a dark band the cap sits on.
    QRadialGradient skirt(centre, Side / 2.0 - 0.8);
    skirt.setColorAt(0.80, QColor(0x2b, 0x2f, 0x36));
    skirt.setColorAt(1.00, QColor(0x15, 0x17, 0x1b));
    p.setBrush(skirt);
    p.drawEllipse(centre, Side / 2.0 - 0.8, Side / 2.0 - 0.8);

    // Cap: brushed metal lit from the upper left.
    const qreal cap = Side / 2.0 - 2.2;
    QRadialGradient metal(QPointF(6.2, 5.4), 12.5, QPointF(5.6, 4.8));
    metal.setColorAt(0.00, QColor(0x9a, 0xa1, 0xab));
    metal.setColorAt(0.30, QColor(0x5c, 0x63, 0x6d));
    metal.setColorAt(0.75, QColor(0x31, 0x35, 0x3c));
    metal.setColorAt(1.00, QColor(0x1e, 0x21, 0x26));
    p.setBrush(metal);
    p.drawEllipse(centre, cap, cap);

    // Edge light on the cap's upper left, shade on its lower right.
    p.setBrush(Qt::NoBrush);
    const QRectF capBox(centre.x() - cap + 0.35, centre.y() - cap + 0.35, 2 * cap - 0.7,
                        2 * cap - 0.7);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.7));
    p.drawArc(capBox, 80 * 16, 110 * 16);
    p.setPen(QPen(QColor(0, 0, 0, 110), 0.7));
    p.drawArc(capBox, 260 * 16, 110 * 16);
    return image;
}
