#include "LcdArt.h"

#include "LcdFonts.h"
#include "SkinPalette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace LcdArt {

namespace {
// The start of `text` that fills at most `cells` cells. A point lights the
// decimal point of the cell before it and takes no cell of its own.
QString firstCells(const QString& text, int cells)
{
    qsizetype end = 0;
    for (int used = 0; end < text.size(); ++end) {
        if (text.at(end) == QLatin1Char('.'))
            continue;
        if (used == cells)
            break;
        ++used;
    }
    return text.left(end);
}
} // namespace

void paintGlass(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(SkinPalette::LcdGlass);
    p.drawRect(r);
    // Inner bevel: dark above and left, a faint lit edge below and right.
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.top() + 0.5));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.left() + 0.5, r.bottom() - 0.5));
    p.setPen(QPen(QColor(0x2e, 0x4a, 0x38, 160), 1));
    p.drawLine(QPointF(r.left() + 1, r.bottom() - 0.5), QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.drawLine(QPointF(r.right() - 0.5, r.top() + 1), QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.restore();
}

TextLayout layoutFor(const QRectF& r, Face face)
{
    // Numbers get three digit cells (0..127 and "---"); text as many as fit.
    qreal pixel = face == Face::Numeric ? r.height() - 6 : r.height() - 5;
    TextLayout l;
    l.font = face == Face::Numeric ? LcdFonts::numeric(pixel) : LcdFonts::text(pixel);
    if (face == Face::Numeric) {
        const qreal advance = QFontMetricsF(l.font).horizontalAdvance(QLatin1Char('8'));
        const qreal fit = (r.width() - 5) / 3.0;
        if (advance > fit) {
            pixel = qMax<qreal>(6, pixel * fit / advance);
            l.font = LcdFonts::numeric(pixel);
        }
    }
    const QFontMetricsF fm(l.font);
    const QChar ghostChar = face == Face::Numeric ? QLatin1Char('8') : QLatin1Char('~');
    const QRectF inner = r.adjusted(2, 0, -2, 0);
    const qreal cell = qMax<qreal>(1.0, fm.horizontalAdvance(ghostChar));
    l.cells = qMax(1, int(inner.width() / cell));
    l.baseline = r.center().y() + (fm.ascent() - fm.descent()) / 2.0;
    l.right = inner.right();
    l.ghost = QString(l.cells, ghostChar);
    l.ghostWidth = fm.horizontalAdvance(l.ghost);
    return l;
}

void paintGhosts(QPainter& p, const TextLayout& l)
{
    p.save();
    p.setFont(l.font);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(SkinPalette::LcdGhost);
    p.drawText(QPointF(l.right - l.ghostWidth, l.baseline), l.ghost);
    p.restore();
}

void paintLit(QPainter& p, const TextLayout& l, const QString& text, Face face)
{
    p.save();
    p.setFont(l.font);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(SkinPalette::LcdLit);
    // Numbers stand right-aligned like a meter; text reads from the left.
    if (face == Face::Numeric) {
        const QString lit = text.right(l.cells);
        p.drawText(QPointF(l.right - QFontMetricsF(l.font).horizontalAdvance(lit), l.baseline),
                   lit);
    } else {
        // A space is narrow in the segment faces; '!' is their blank cell.
        const QString lit =
            firstCells(text, l.cells).toUpper().replace(QLatin1Char(' '), QLatin1Char('!'));
        p.drawText(QPointF(l.right - l.ghostWidth, l.baseline), lit);
    }
    p.restore();
}

void paintText(QPainter& p, const QRectF& r, const QString& text, Face face)
{
    const TextLayout l = layoutFor(r, face);
    paintGhosts(p, l);
    paintLit(p, l, text, face);
}

} // namespace LcdArt
