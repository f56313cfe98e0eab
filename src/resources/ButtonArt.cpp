/*
 * Builds the LED key strips and the fallback check box as transparent images at a given device
 * pixel ratio. glyph takes the cell size and count for a key, opens a canvas wide enough for all
 * cells side by side, and has drawKey paint each cell. Only the first cell is enabled. drawKey
 * picks its face gradient and caption colour from the look and the enabled flag, each tinted
 * towards the key's lit colour. drawCaption then writes the caption either in a small bold font
 * or, below a ratio of 1.75, in the 5-row pixel alphabet.
 */
#include "ButtonArt.h"

#include "ArtCanvas.h"
#include "SkinPalette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <cmath>
#include <string_view>

namespace {
// Blends each RGB channel linearly, so amountOfB 0.25 gives 75% of a and 25% of b. The result is
// opaque whatever the inputs' alpha.
QColor mix(const QColor& a, const QColor& b, qreal amountOfB)
{
    const qreal k = 1.0 - amountOfB;
    return QColor::fromRgbF(float(a.redF() * k + b.redF() * amountOfB),
                            float(a.greenF() * k + b.greenF() * amountOfB),
                            float(a.blueF() * k + b.blueF() * amountOfB));
}

// A 5-pixel-high key-cap alphabet, sharp at 1x. One string per row.
struct PixelLetter
{
    char letter;
    const char* rows[5];
};
// Only the letters the three captions use are defined. Any other character finds no entry and is
// skipped when measuring and drawing. A letter's width is the length of its rows.
constexpr PixelLetter Letters[] = {
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'U', {"#..#", "#..#", "#..#", "#..#", ".##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'O', {".##.", "#..#", "#..#", "#..#", ".##."}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
};

const PixelLetter* letterFor(char c)
{
    for (const PixelLetter& l : Letters)
        if (l.letter == c)
            return &l;
    return nullptr;
}

// Adds each known letter's width plus a one-pixel gap, then drops the last gap. "OSC" gives
// (4+1)+(3+1)+(3+1)-1 = 12 and "MUTE" gives 18. Text with no known letters gives 0.
int pixelTextWidth(std::string_view text)
{
    int width = 0;
    for (char c : text)
        if (const PixelLetter* l = letterFor(c))
            width += int(std::string_view(l->rows[0]).size()) + 1;
    return width > 0 ? width - 1 : 0;
}

// Centres a caption in box: pixel letters at 1x, the UI font's bold face
// where there are enough device pixels for it to read cleanly.
void drawCaption(QPainter& p, const QRectF& box, std::string_view text, const QColor& colour,
                 qreal devicePixelRatio)
{
    if (devicePixelRatio >= 1.75) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(6);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        font.setHintingPreference(QFont::PreferNoHinting);
        p.save();
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box.translated(0, 0.1), Qt::AlignCenter,
                   QString::fromLatin1(text.data(), qsizetype(text.size())));
        p.restore();
        return;
    }
    // Centres with integer pixel positions so the letters stay sharp at 1x. For MUTE in a 30 x 10
    // face whose top-left is (left + 1, 1), x = left + 1 + (30 - 18) / 2 = left + 7. y = 1 + 2.5 +
    // 0.5, which becomes 4.
    int x = int(box.left() + (box.width() - pixelTextWidth(text)) / 2.0);
    const int y = int(box.top() + (box.height() - 5) / 2.0 + 0.5);
    for (char c : text) {
        const PixelLetter* l = letterFor(c);
        if (!l)
            continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; l->rows[row][col] != '\0'; ++col)
                if (l->rows[row][col] == '#')
                    p.fillRect(QRectF(x + col, y + row, 1, 1), colour);
        x += int(std::string_view(l->rows[0]).size()) + 1;
    }
}

// Any value outside the three enumerators gets an empty caption, and drawCaption then draws
// nothing.
std::string_view captionOf(ButtonArt::Key key)
{
    switch (key) {
    case ButtonArt::Key::Mute:
        return "MUTE";
    case ButtonArt::Key::Solo:
        return "SOLO";
    case ButtonArt::Key::Oscillator:
        return "OSC";
    }
    return {};
}

// One key cap in cell at (left, 0).
void drawKey(QPainter& p, int left, QSize cell, ButtonArt::Key key, ButtonArt::Look look,
             bool enabled, qreal devicePixelRatio)
{
    const QColor lit = ButtonArt::litColour(key);
    // Only the Oscillator key gets the shaded lower edge.
    const bool raised = key == ButtonArt::Key::Oscillator;
    const QRectF whole(left, 0, cell.width(), cell.height());
    const QRectF face = whole.adjusted(1, 1, -1, -1);

    // Bezel: the recess the key sits in, with chamfered corners left open.
    p.fillRect(whole.adjusted(1, 0, -1, 0), SkinPalette::Groove);
    p.fillRect(whole.adjusted(0, 1, 0, -1), SkinPalette::Groove);

    QColor top;
    QColor bottom;
    QColor caption;
    const bool on = look == ButtonArt::Look::Checked;
    // Disabled is checked before the look, so a disabled cell ignores Grayed. A checked but
    // disabled cell keeps only a faint tint of its lit colour.
    if (!enabled) {
        top = bottom = mix(QColor(0x15, 0x17, 0x1a), lit, on ? 0.12 : 0.0);
        caption = mix(QColor(0x2e, 0x32, 0x38), lit, on ? 0.15 : 0.0);
    } else if (on) {
        top = lit.lighter(118);
        bottom = lit.darker(112);
        // On a lit face the caption is a much darker shade of the same colour, not the engraving
        // colour.
        caption = lit.darker(420);
    } else if (look == ButtonArt::Look::Grayed) {
        top = bottom = QColor(0x17, 0x19, 0x1d);
        caption = mix(QColor(0x40, 0x45, 0x4c), lit, 0.15);
    } else {
        top = mix(QColor(0x2a, 0x2e, 0x34), lit, 0.10);
        bottom = mix(QColor(0x1c, 0x1f, 0x24), lit, 0.08);
        caption = mix(SkinPalette::Engraving.darker(125), lit, 0.40);
    }
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0.0, top);
    shade.setColorAt(1.0, bottom);
    p.fillRect(face, shade);

    // The top light, lower shade and grayed bar are only drawn on the enabled cell.
    if (enabled) {
        // Top light; a raised key also gets a shaded lower edge.
        p.fillRect(QRectF(face.left(), face.top(), face.width(), 1),
                   on ? QColor(255, 255, 255, 90) : QColor(255, 255, 255, raised ? 34 : 18));
        if (raised)
            p.fillRect(QRectF(face.left(), face.bottom() - 1, face.width(), 1),
                       QColor(0, 0, 0, 90));
        if (look == ButtonArt::Look::Grayed) {
            // Grayed: a dim tinted bar under the caption, half way to lit.
            p.fillRect(QRectF(face.left() + 3, face.bottom() - 2, face.width() - 6, 1),
                       mix(QColor(0x17, 0x19, 0x1d), lit, 0.35));
        }
    }
    drawCaption(p, face, captionOf(key), caption, devicePixelRatio);
}
} // namespace

QSize ButtonArt::cellSize(Key key)
{
    // Cells are 12 pixels high. The Oscillator key's cells are 35 wide and every other key's are
    // 32.
    return key == Key::Oscillator ? QSize(35, 12) : QSize(32, 12);
}

int ButtonArt::cellCount(Key key)
{
    // The Oscillator strip has a second, disabled cell; Mute and Solo have one cell only.
    return key == Key::Oscillator ? 2 : 1;
}

QColor ButtonArt::litColour(Key key)
{
    switch (key) {
    case Key::Mute:
        return SkinPalette::MuteLit;
    case Key::Solo:
        return SkinPalette::SoloLit;
    case Key::Oscillator:
        return SkinPalette::OscLit;
    }
    // Reached only for values outside the enumerators, which fall back to the mute colour.
    return SkinPalette::MuteLit;
}

QImage ButtonArt::glyph(Key key, Look look, qreal devicePixelRatio)
{
    const QSize cell = cellSize(key);
    const int cells = cellCount(key);
    // At ratio 2 an Oscillator strip is 70 x 12 logical pixels, which is 140 x 24 device pixels.
    QImage image = artCanvas(QSize(cell.width() * cells, cell.height()), devicePixelRatio);
    QPainter p(&image);
    for (int i = 0; i < cells; ++i)
        drawKey(p, i * cell.width(), cell, key, look, i == 0, devicePixelRatio);
    return image;
}

QImage ButtonArt::defaultCheckGlyph(Look look, qreal devicePixelRatio)
{
    constexpr int Side = 13;
    QImage image = artCanvas(QSize(Side, Side), devicePixelRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(SkinPalette::Engraving, 1.0));
    p.setBrush(look == Look::Grayed ? QColor(0x17, 0x19, 0x1d) : SkinPalette::Groove);
    // Insetting by half a pixel keeps the 1-pixel outline inside the 13 x 13 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, Side - 1, Side - 1), 1.5, 1.5);
    if (look == Look::Checked) {
        p.setPen(QPen(SkinPalette::LcdLit, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(3.2, 6.6), QPointF(5.5, 9.0), QPointF(9.8, 3.8)});
    } else if (look == Look::Grayed) {
        // Grayed shows a 6 x 6 dark square in the middle instead of a tick.
        p.fillRect(QRectF(3.5, 3.5, Side - 7, Side - 7), SkinPalette::Engraving.darker(220));
    }
    return image;
}
