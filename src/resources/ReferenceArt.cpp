/*
 * Draws the controller reference tree's pictures on 16 × 16 logical canvases from artCanvas and
 * bundles them into icons. picture() chooses a MIDI socket, plain or with its rim and pins lit, or
 * a knob built from KnobArt's face. iconOf renders each picture at device pixel ratios 1 and 2,
 * for the Normal and Selected modes, so the icon has a sharp pixmap on both ordinary and
 * high-density screens.
 */
#include "ReferenceArt.h"

#include "ArtCanvas.h"
#include "KnobArt.h"
#include "SkinPalette.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>

namespace ReferenceArt {

namespace {
void paintSocket(QPainter& p, bool lit)
{
    // The socket is built in layers from the outside in: the rim at radius 7.5, the shaded shell
    // at 6.6 and the dark hole at 4.8, each covering the middle of the one before.
    const QPointF centre(Side / 2.0, Side / 2.0);
    p.setPen(Qt::NoPen);
    // Rim, lit green while selected.
    p.setBrush(lit ? SkinPalette::LcdLit : QColor(0x8a, 0x93, 0xa0));
    p.drawEllipse(centre, 7.5, 7.5);
    // The gradient is centred up and to the left of the middle, so the shell looks lit from the
    // top left.
    QRadialGradient shell(QPointF(5.5, 4.5), 11);
    shell.setColorAt(0, QColor(0xe0, 0xe4, 0xea));
    shell.setColorAt(0.45, QColor(0x9a, 0xa1, 0xab));
    shell.setColorAt(1, QColor(0x4a, 0x50, 0x59));
    p.setBrush(shell);
    p.drawEllipse(centre, 6.6, 6.6);
    p.setBrush(QColor(0x10, 0x12, 0x15));
    p.drawEllipse(centre, 4.8, 4.8);
    // Five pins on a half circle and the key notch at the top.
    p.setBrush(lit ? SkinPalette::LcdLit : QColor(0xe6, 0xe9, 0xee));
    for (int i = 0; i < 5; ++i) {
        // The angles are 180, 225, 270, 315 and 360 degrees, and y is negated because screen y
        // grows downward: at 270 the pin sits at (8, 11), below the centre, so all five pins lie
        // on the lower half.
        const double angle = (180.0 + 45.0 * i) * M_PI / 180.0;
        const QPointF pin = centre + QPointF(3.0 * std::cos(angle), -3.0 * std::sin(angle));
        p.drawEllipse(pin, 0.75, 0.75);
    }
    p.setBrush(QColor(0x10, 0x12, 0x15));
    // The notch is a 2 × 2 square at the top edge of the shell, painted in the hole's colour so it
    // reads as a cut into the shell.
    p.drawRect(QRectF(centre.x() - 1, centre.y() - 6.6, 2, 2));
}

void paintKnob(QPainter& p)
{
    // The face is rendered at the device's own ratio and then scaled by 14 / KnobArt::Side, so it
    // fills 14 logical pixels; the translation leaves a 1-pixel margin inside the 16-pixel canvas.
    const QImage face = KnobArt::face(p.device()->devicePixelRatioF());
    const qreal scale = 14.0 / KnobArt::Side;
    p.save();
    p.translate(1, 1);
    p.scale(scale, scale);
    p.drawImage(QPointF(0, 0), face);
    p.restore();
    // The indicator at rest, pointing up and a little to the right.
    p.setPen(QPen(SkinPalette::IndicatorRest, 1.3, Qt::SolidLine, Qt::RoundCap));
    // The indicator runs from the knob's centre at (8, 8) to (10.2, 3.8), up and a little to the
    // right.
    p.drawLine(QPointF(8, 8), QPointF(10.2, 3.8));
}
} // namespace

QImage picture(Picture which, qreal devicePixelRatio)
{
    QImage image = artCanvas(QSize(Side, Side), devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Picture::Root:
        paintSocket(p, false);
        break;
    case Picture::RootSelected:
        paintSocket(p, true);
        break;
    case Picture::Entry:
        paintKnob(p);
        break;
    }
    return image;
}

namespace {
QIcon iconOf(Picture normal, Picture selected)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(QPixmap::fromImage(picture(normal, ratio)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(picture(selected, ratio)), QIcon::Selected);
    }
    return icon;
}
} // namespace

QIcon rootIcon()
{
    return iconOf(Picture::Root, Picture::RootSelected);
}

QIcon entryIcon()
{
    // The entry uses the same picture in both modes, so selecting a controller does not change its
    // icon.
    return iconOf(Picture::Entry, Picture::Entry);
}

} // namespace ReferenceArt
