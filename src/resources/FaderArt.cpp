/*
 * Paints the fader with the caller's painter. paintSlot draws the scale ticks and the recessed
 * slot. paintThumb draws the cap over it at whatever rectangle the caller works out from the
 * value. Each saves and restores the painter, so they can be called in turn on the same painter.
 */
#include "FaderArt.h"

#include "SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>

namespace FaderArt {

void paintSlot(QPainter& p, const QRectF& rect, double slotTop, double slotBottom, int minimum,
               int maximum)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal cx = rect.center().x();

    // Scale ticks on both sides.
    if (maximum > minimum) {
        const double span = slotBottom - slotTop;
        // Starts at the multiple of 10 rounded up from a non-negative minimum, so a minimum of 3
        // gives ticks at 10, 20 and so on.
        for (int v = ((minimum + 9) / 10) * 10; v <= maximum; v += 10) {
            // Maximum maps to slotTop and minimum to slotBottom. With 0..127 over a travel of
            // 10..137, v = 50 lands at y = 10 + 127 * 77 / 127 = 87.
            const double y = slotTop + span * double(maximum - v) / double(maximum - minimum);
            const bool major = v % 50 == 0;
            const qreal len = major ? 6.5 : 3.5;
            p.setPen(QPen(major ? SkinPalette::Engraving : SkinPalette::Highlight.lighter(130), 1));
            // Rounding then adding 0.5 puts each 1-pixel tick on a pixel centre.
            const qreal yy = qRound(y) + 0.5;
            p.drawLine(QPointF(rect.left() + 1, yy), QPointF(rect.left() + 1 + len, yy));
            p.drawLine(QPointF(rect.right() - 1 - len, yy), QPointF(rect.right() - 1, yy));
        }
    }

    // Recessed slot.
    const QRectF slot(cx - 2.5, slotTop - 3, 5, slotBottom - slotTop + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(SkinPalette::Groove);
    p.drawRoundedRect(slot, 2, 2);
    p.setPen(QPen(QColor(0, 0, 0, 220), 1));
    p.drawLine(QPointF(cx, slotTop - 1), QPointF(cx, slotBottom + 1));
    p.setPen(QPen(SkinPalette::Highlight, 1));
    p.drawLine(QPointF(slot.left(), slot.bottom() + 0.5), QPointF(slot.right(), slot.bottom() + 0.5));
    p.restore();
}

void paintThumb(QPainter& p, const QRectF& r, bool active)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drop shadow on the panel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow is the cap's shape moved 1.5 pixels down, drawn before the cap so only its lower
    // edge shows.
    p.drawRoundedRect(r.translated(0, 1.5), 2.5, 2.5);

    QLinearGradient cap(r.topLeft(), r.bottomLeft());
    cap.setColorAt(0.0, QColor(0xf2, 0xf4, 0xf7));
    cap.setColorAt(0.45, QColor(0xb8, 0xbe, 0xc6));
    cap.setColorAt(0.55, QColor(0x9c, 0xa3, 0xac));
    cap.setColorAt(1.0, QColor(0xd0, 0xd5, 0xdb));
    p.setBrush(cap);
    p.setPen(QPen(QColor(0x2a, 0x2d, 0x33), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);

    // Brushed lines and the dark centre stripe.
    p.setPen(QPen(QColor(255, 255, 255, 60), 0.5));
    // Faint lines every 2 pixels, kept 2 pixels clear of the cap's edges.
    for (qreal y = r.top() + 2.5; y < r.bottom() - 2; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    // The active cap's stripe is tinted with the held-indicator colour; otherwise it is near
    // black.
    p.setPen(QPen(active ? SkinPalette::IndicatorHeld.darker(150) : QColor(0x16, 0x18, 0x1c), 2));
    const qreal cy = r.center().y();
    p.drawLine(QPointF(r.left() + 2, cy), QPointF(r.right() - 2, cy));
    p.restore();
}

} // namespace FaderArt
