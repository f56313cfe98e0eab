/*
 * Paints the about box's picture into a painter whose area is AboutArt::Size. It draws the desk
 * background, a raised plate edge, the three-fader mark with the engraved title, a groove under
 * the title row, and the recessed LCD glass at TickerWindow. Only the glass is painted here, not
 * any ticker text. Everything happens between save() and restore(), so the caller's pen, brush,
 * font and render hints come back unchanged.
 */
#include "AboutArt.h"

#include "LcdArt.h"
#include "PanelArt.h"
#include "SkinPalette.h"

#include <QPainter>

namespace AboutArt {

namespace {
void paintMark(QPainter& p, QPointF at)
{
    // Three little faders, as on the splash.
    for (int i = 0; i < 3; ++i) {
        const qreal x = at.x() + i * 6;
        p.setPen(QPen(SkinPalette::Groove, 2));
        p.drawLine(QPointF(x, at.y()), QPointF(x, at.y() + 14));
        // Knob heights differ per fader: i = 0 puts the knob at y + 4, i = 1 at y + 1 and i = 2 at
        // y + 8, each inside the 14-pixel line.
        const qreal y = at.y() + (i == 1 ? 1 : 4 + i * 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc8, 0xcd, 0xd4));
        p.drawRoundedRect(QRectF(x - 2.5, y, 5, 3.5), 0.8, 0.8);
    }
}
} // namespace

void paint(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(Size));
    // The desk is painted with antialiasing off; it is switched back on for the plate's edges and
    // the mark.
    p.setRenderHint(QPainter::Antialiasing, false);
    PanelArt::paintDesk(p, r, 0x2f6b1d);
    p.setRenderHint(QPainter::Antialiasing);

    // A raised plate: dark groove outside, highlight on the upper left edge.
    p.setPen(QPen(SkinPalette::Groove, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the groove stays one pixel
    // wide along the picture's border.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(SkinPalette::Highlight, 1));
    p.drawLine(QPointF(1.5, 1.5), QPointF(r.width() - 1.5, 1.5));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, r.height() - 1.5));

    paintMark(p, QPointF(12, 8));
    QFont title = p.font();
    title.setPixelSize(10);
    title.setWeight(QFont::DemiBold);
    title.setCapitalization(QFont::AllUppercase);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(title);
    p.setPen(SkinPalette::Engraving);
    p.drawText(QRectF(30, 7, 130, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tarnovelle"));

    // A groove under the title row.
    p.setPen(QPen(SkinPalette::Groove, 1));
    p.drawLine(QPointF(8, 27.5), QPointF(r.width() - 8, 27.5));
    p.setPen(QPen(SkinPalette::Highlight, 1));
    p.drawLine(QPointF(8, 28.5), QPointF(r.width() - 8, 28.5));

    // The ticker sits in a recessed LCD strip.
    p.setPen(QPen(SkinPalette::Groove, 1));
    // The frame is grown by half a pixel so its line falls just outside TickerWindow, and
    // paintGlass then fills the window itself.
    p.drawRect(QRectF(TickerWindow).adjusted(-0.5, -0.5, 0.5, 0.5));
    LcdArt::paintGlass(p, TickerWindow);
    p.restore();
}

} // namespace AboutArt
