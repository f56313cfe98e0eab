/*
 * Lays out and paints the effects dialog's picture. The Places table gives each Slot a column, a
 * row, whether its display shows a program name, and its caption. controlRect and displayRect
 * derive every rectangle from that table, so the recesses paint draws line up with those
 * rectangles. paint draws the desk and both plates with their titles. For each slot it then draws
 * a recess around the display and control together, with its caption engraved just above.
 */
#include "FxSettingsArt.h"

#include "PanelArt.h"
#include "SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace FxSettingsArt {
namespace {

constexpr int RowPitch = 40;
constexpr int FirstControlTop = 35;
constexpr int Gap = 3;
constexpr QSize NumberDisplay{30, 17};
constexpr QSize NameDisplay{72, 14};

struct Place
{
    int controlLeft;
    int row;
    bool program;
    const char* caption;
};

// Control columns: the reverb plate's, the chorus plate's first and second.
constexpr int ReverbColumn = 84;
constexpr int ChorusColumn = 190;
constexpr int ModulationColumn = 256;

// Indexed by the Slot value, so entries must stay in the enum's order. The rate and depth places
// use rows 1 and 2 of a third column.
constexpr Place Places[SlotCount] = {
    {ReverbColumn, 0, true, "Program"},   {ReverbColumn, 1, false, "Time"},
    {ReverbColumn, 2, false, "Feedback"}, {ReverbColumn, 3, false, "Level"},
    {ChorusColumn, 0, true, "Program"},   {ChorusColumn, 1, false, "Delay"},
    {ChorusColumn, 2, false, "Feedback"}, {ChorusColumn, 3, false, "Level"},
    {ModulationColumn, 1, false, "Rate"}, {ModulationColumn, 2, false, "Depth"},
};

constexpr QRect ReverbPlate{3, 3, 105, 185};
constexpr QRect ChorusPlate{111, 3, 169, 185};

const Place& place(Slot slot)
{
    // Assumes slot is one of the ten enumerators; no range check is made.
    return Places[int(slot)];
}

void engrave(QPainter& p, const QRectF& r, const QString& text, qreal pixelSize,
             Qt::Alignment align = Qt::AlignCenter)
{
    QFont f = p.font();
    // Pixel sizes are rounded, so 9 and 7 stay whole pixels.
    f.setPixelSize(qRound(pixelSize));
    f.setCapitalization(QFont::AllUppercase);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    f.setWeight(QFont::DemiBold);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    // A dark cut above, the light caption, as if engraved into the metal.
    p.setPen(QColor(0, 0, 0, 170));
    // The dark copy 0.6 pixels higher reads as the cut edge above the light caption.
    p.drawText(r.translated(0, -0.6), align, text);
    p.setPen(SkinPalette::Engraving);
    p.drawText(r, align, text);
}

void plate(QPainter& p, const QRect& r)
{
    // A slightly raised plate: lit top and left edge, a dark groove around.
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(255, 255, 255, 9));
    face.setColorAt(1, QColor(0, 0, 0, 16));
    p.fillRect(r, face);
    const QRectF e = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(SkinPalette::Groove);
    // The groove is drawn one pixel outside the plate.
    p.drawRect(e.adjusted(-1, -1, 1, 1));
    p.setPen(SkinPalette::Highlight);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
}

void well(QPainter& p, const QRect& r)
{
    // The recess a display and its control sit in.
    const QRectF e = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(e, 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawLine(e.topLeft() + QPointF(2, 0), e.topRight() - QPointF(2, 0));
    p.setPen(QColor(255, 255, 255, 18));
    p.drawLine(e.bottomLeft() + QPointF(2, 0), e.bottomRight() - QPointF(2, 0));
}

} // namespace

QRect controlRect(Slot slot)
{
    const Place& at = place(slot);
    // Rows are 40 pixels apart from y = 35, so ReverbTime's control is 19 x 19 at (84, 75).
    return {at.controlLeft, FirstControlTop + RowPitch * at.row, ControlSide, ControlSide};
}

QRect displayRect(Slot slot)
{
    const QRect control = controlRect(slot);
    const QSize size = place(slot).program ? NameDisplay : NumberDisplay;
    // The display ends 3 pixels left of the control and is centred on it vertically. ReverbTime's
    // 30 x 17 number display sits at (51, 76), and ReverbProgram's 72 x 14 name display at (9,
    // 37).
    return {control.left() - Gap - size.width(), control.top() + (ControlSide - size.height()) / 2,
            size.width(), size.height()};
}

void paint(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF all(QPointF(0, 0), QSizeF(Size));
    PanelArt::paintDesk(p, all, 0x7a12);

    plate(p, ReverbPlate);
    plate(p, ChorusPlate);
    p.setRenderHint(QPainter::TextAntialiasing);
    engrave(p, QRectF(ReverbPlate.left(), 7, ReverbPlate.width(), 12), QStringLiteral("Reverb"), 9);
    engrave(p, QRectF(ChorusPlate.left(), 7, ChorusPlate.width(), 12), QStringLiteral("Chorus"), 9);

    for (int i = 0; i < SlotCount; ++i) {
        const Slot slot = Slot(i);
        // The well and caption cover the display and control together.
        const QRect pair = displayRect(slot).united(controlRect(slot));
        p.setRenderHint(QPainter::Antialiasing);
        // Antialiasing is only on for the well's rounded corners and is switched off again for the
        // caption.
        well(p, pair.adjusted(-2, -2, 2, 2));
        p.setRenderHint(QPainter::Antialiasing, false);
        // The caption sits in a 9-pixel band 13 pixels above the pair, 2 pixels wider on each
        // side.
        engrave(p, QRectF(pair.left() - 2, pair.top() - 13, pair.width() + 4, 9),
                QString::fromLatin1(place(slot).caption), 7);
    }
    p.restore();
}

} // namespace FxSettingsArt
