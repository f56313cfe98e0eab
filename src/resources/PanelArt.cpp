/*
 * Paints the main window's background onto a caller's painter: the desk gradient and grain from
 * paintDesk, then sixteen strip columns 40 pixels apart starting at x 11, each with engraved
 * captions at fixed heights. Every caption goes through engrave, which changes the painter's font
 * and pen and leaves them changed. paint wraps all of its work in save and restore, so the
 * caller's painter comes back as it was. paintDesk does not save the painter and leaves its pen
 * set to the last grain line.
 */
#include "PanelArt.h"

#include "SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace PanelArt {
namespace {

void engrave(QPainter& p, const QRectF& r, const QString& text, qreal pixelSize = 7.5)
{
    // The font starts from the painter's current one, so its family is whatever the caller set;
    // the pixel size is rounded, so 7.5 gives 8 and 6.5 gives 7.
    QFont f = p.font();
    f.setPixelSize(qRound(pixelSize));
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    f.setWeight(QFont::DemiBold);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    // A dark cut above, the light caption, as if engraved into the metal.
    p.setPen(QColor(0, 0, 0, 170));
    // The dark copy is drawn first and 0.6 pixels higher, so the light caption drawn over it
    // covers most of it and leaves only a thin dark edge above.
    p.drawText(r.translated(0, -0.6), Qt::AlignCenter, text);
    p.setPen(SkinPalette::Engraving);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

void paint(QPainter& p)
{
    p.save();
    // Without antialiasing the one-pixel grooves and grain lines, placed at half-pixel x
    // positions, fill exactly one column of pixels each.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF all(QPointF(0, 0), QSizeF(Size));
    paintDesk(p, all, 0x7a11);

    // Title plate beside the output display.
    p.setRenderHint(QPainter::TextAntialiasing);
    engrave(p, QRectF(420, 4, 232, 14), QStringLiteral("Tarnovelle  ·  sixteen channel console"), 8);
    engrave(p, QRectF(15, 6, 92, 14), QStringLiteral("Midi out"), 7.5);

    // Sixteen raised columns separated by grooves with a lit left edge.
    const qreal top = 40, bottom = Size.height() - 3;
    for (int s = 0; s < 16; ++s) {
        // Strip s spans x = 11 + 40·s, so strip 0 covers 11..51 and strip 15 covers 611..651; the
        // groove is drawn just left of that edge and the highlight just right of it.
        const qreal x = 11 + StripPitch * s;
        QLinearGradient col(x, 0, x + StripPitch, 0);
        col.setColorAt(0, QColor(255, 255, 255, 10));
        col.setColorAt(1, QColor(0, 0, 0, 18));
        p.fillRect(QRectF(x, top, StripPitch, bottom - top), col);
        p.setPen(SkinPalette::Groove);
        p.drawLine(QPointF(x - 0.5, top), QPointF(x - 0.5, bottom));
        p.setPen(SkinPalette::Highlight);
        p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));

        // The caption boxes start 2 pixels inside the column and are 37 wide, so they stay clear
        // of the groove and highlight lines.
        const qreal cx = 13 + StripPitch * s; // strip 0's controls start at 13..50
        engrave(p, QRectF(cx, 57, 37, 10), QString::number(s + 1), 9);
        engrave(p, QRectF(cx, 67, 37, 10), QStringLiteral("Knobs"), 6.5);
        engrave(p, QRectF(cx, 231, 37, 10), QStringLiteral("Grp"));
        engrave(p, QRectF(cx, 338, 37, 12), QStringLiteral("Pan"));
        engrave(p, QRectF(cx, 566, 37, 10), QStringLiteral("Name"), 6.5);
    }
    // Closing groove on the right.
    const qreal end = 11 + StripPitch * 16;
    // After the loop, end is 11 + 40·16 = 651, so the last groove at 650.5 closes strip 15 the
    // same way the next strip's groove would.
    p.setPen(SkinPalette::Groove);
    p.drawLine(QPointF(end - 0.5, top), QPointF(end - 0.5, bottom));
    p.restore();
}

} // namespace PanelArt

// The gradient runs from the top of the area to its bottom. The grain is one vertical line per
// whole pixel column, from int(left) up to int(right) - 1, each white with an alpha from 0 to 9.
void PanelArt::paintDesk(QPainter& p, const QRectF& area, quint32 grainSeed)
{
    QLinearGradient bg(0, area.top(), 0, area.bottom());
    bg.setColorAt(0, SkinPalette::PanelTop);
    bg.setColorAt(1, SkinPalette::PanelBottom);
    p.fillRect(area, bg);
    // A generator with a fixed seed yields the same alpha sequence on each call, so repaints of
    // one picture match pixel for pixel.
    QRandomGenerator rng(grainSeed);
    for (int x = int(area.left()); x < int(area.right()); ++x) {
        p.setPen(QColor(255, 255, 255, int(rng.bounded(10))));
        p.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom()));
    }
}
