#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// An LCD window: green glass with a one-pixel inner bevel, unlit segment
// ghosts and lit text right-aligned like a meter.
namespace LcdArt {

enum class Face { Numeric, Text };

// Where the segments of one window sit. Working it out measures the face,
// so a display keeps it for as long as its size stays.
struct TextLayout
{
    QFont font;
    qreal baseline = 0;
    // Right edge of the last cell.
    qreal right = 0;
    int cells = 1;
    // The row of unlit cells and its width.
    QString ghost;
    qreal ghostWidth = 0;
};

TextLayout layoutFor(const QRectF& rect, Face face);

void paintGlass(QPainter& p, const QRectF& rect);
// The unlit cells, which never change for a window.
void paintGhosts(QPainter& p, const TextLayout& layout);
// The lit text over them.
void paintLit(QPainter& p, const TextLayout& layout, const QString& text, Face face);
// All of the text in one go: ghosts, then the lit text.
void paintText(QPainter& p, const QRectF& rect, const QString& text, Face face);

} // namespace LcdArt
