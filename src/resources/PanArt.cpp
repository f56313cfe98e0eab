/*
 * Paints the pan control's track and thumb as transparent images at a given device pixel ratio.
 * track engraves L and R at its ends, in a small bold font at ratios of 1.75 and above or in 3 x 5
 * pixel letters below. It then adds a centre notch, two side ticks and the recessed slot. thumb is
 * a silver rounded body with a dark stripe marking the position.
 */
#include "PanArt.h"

#include "ArtCanvas.h"
#include "SkinPalette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {
// 3 x 5 pixel letters, one string per row, engraved beside the slot.
constexpr const char* LetterL[5] = {"#..", "#..", "#..", "#..", "###"};
constexpr const char* LetterR[5] = {"##.", "#.#", "##.", "#.#", "#.#"};

// Each '#' fills one logical pixel. A row ends at its terminator, so rows of different lengths
// draw correctly.
void engrave(QPainter& p, const char* const (&rows)[5], int left, int top, const QColor& colour)
{
    for (int y = 0; y < 5; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#')
                p.fillRect(QRectF(left + x, top + y, 1, 1), colour);
}
} // namespace

QImage PanArt::track(qreal devicePixelRatio)
{
    QImage image = artCanvas(TrackSize, devicePixelRatio);
    QPainter p(&image);
    const int w = TrackSize.width();

    // L and R at the ends, centre notch above the slot: all engraved.
    const QColor engraving = SkinPalette::Engraving.darker(130);
    if (devicePixelRatio >= 1.75) {
        // Enough device pixels for real letters.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(6);
        font.setBold(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        p.setPen(engraving);
        p.drawText(QRectF(0.5, -0.6, 5, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("L"));
        p.drawText(QRectF(w - 5.5, -0.6, 5, 6), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("R"));
    } else {
        engrave(p, LetterL, 1, 0, engraving);
        // R is 3 pixels wide, so starting at w - 4 leaves one pixel clear at the right edge,
        // matching L at x = 1.
        engrave(p, LetterR, w - 4, 0, engraving);
    }
    // The centre notch is one pixel wide at x = 17 and 4 pixels tall. The ticks at 9 and 26 are
    // shorter and darker.
    p.fillRect(QRectF(17, 0, 1, 4), SkinPalette::Engraving);
    for (int x : {9, 26})
        p.fillRect(QRectF(x, 2, 1, 2), engraving.darker(140));

    // The slot: a dark recess with a highlight on its lower lip.
    p.fillRect(QRectF(1, 5, w - 2, 1), SkinPalette::Groove.darker(150));
    p.fillRect(QRectF(1, 6, w - 2, 2), QColor(0x05, 0x06, 0x08));
    p.fillRect(QRectF(2, 8, w - 4, 1), SkinPalette::Highlight);
    // The centre mark carries on down into the slot.
    p.fillRect(QRectF(17, 6, 1, 2), SkinPalette::Engraving.darker(200));
    return image;
}

QImage PanArt::thumb(qreal devicePixelRatio)
{
    QImage image = artCanvas(ThumbSize, devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel outline inside the image.
    const QRectF body(0.5, 0.5, ThumbSize.width() - 1.0, ThumbSize.height() - 1.0);

    QLinearGradient silver(0, 0, 0, ThumbSize.height());
    silver.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
    silver.setColorAt(0.45, QColor(0xc9, 0xce, 0xd5));
    silver.setColorAt(1.0, QColor(0x8c, 0x93, 0x9d));
    p.setPen(QPen(QColor(0x14, 0x16, 0x1a), 1.0));
    p.setBrush(silver);
    p.drawRoundedRect(body, 1.6, 1.6);

    // Dark centre stripe marks the exact position.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The stripe stays 2 pixels clear of the top and bottom; antialiasing is off so it stays one
    // pixel sharp.
    p.fillRect(QRectF(4, 2, 1, ThumbSize.height() - 4), QColor(0x1b, 0x1e, 0x23));
    return image;
}
