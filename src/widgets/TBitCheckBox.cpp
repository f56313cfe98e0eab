/*
 * Paints a QCheckBox from three glyph strips, one per check state, while QCheckBox keeps clicking,
 * keys and focus. Setting a glyph stores its SkinPicture, clears that slot's keyed cache and may
 * take the cell count from the strip's shape. Each paint first draws again any picture whose ratio
 * has changed, then fills with Color and draws the caption, the shown cell and the focus frame.
 * The keyed copy is built on first use and rebuilt only after a glyph or ratio change.
 */
#include "TBitCheckBox.h"

#include "ButtonArt.h"
#include "GlyphLayout.h"
#include "TriState.h"
#include "WidgetAccessibility.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
// A new box starts at this size and reports it as its size hint, whatever its pictures.
constexpr QSize CreatedSize{97, 17};

TriState toTriState(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return TriState::Checked;
    case Qt::PartiallyChecked:
        return TriState::Grayed;
    case Qt::Unchecked:
        break;
    }
    return TriState::Unchecked;
}

Qt::CheckState fromTriState(TriState state)
{
    switch (state) {
    case TriState::Checked:
        return Qt::Checked;
    case TriState::Grayed:
        return Qt::PartiallyChecked;
    case TriState::Unchecked:
        break;
    }
    return Qt::Unchecked;
}

ButtonArt::Look defaultLook(int slot)
{
    return slot == 1 ? ButtonArt::Look::Checked
                     : slot == 2 ? ButtonArt::Look::Grayed : ButtonArt::Look::Unchecked;
}
} // namespace

TBitCheckBox::TBitCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , m_color(palette().color(QPalette::Button))
{
    WidgetAccessibility::install();
    resize(CreatedSize);
    setFocusPolicy(Qt::StrongFocus);
    setTristate(true);
    // Every slot starts with its default ButtonArt picture. The counts are then forced back to 1,
    // since setGlyph may have taken another count from a default picture's shape.
    for (int slot = 0; slot < SlotCount; ++slot)
        setGlyph(Slot(slot), SkinPicture());
    for (Glyph& glyph : m_glyphs)
        glyph.cells = 1;
    // Only clicks emit OnClick, so setState or setChecked from code just repaints.
    connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
    // The control starts with its name as its caption.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        // setCaption turns this off, so a later rename keeps the chosen caption.
        if (m_captionFollowsName)
            setText(name);
    });
}

void TBitCheckBox::nextCheckState()
{
    // Replaces QCheckBox's own cycle, so AllowGrayed decides whether a click passes through
    // Grayed.
    setCheckState(fromTriState(nextTriState(toTriState(checkState()), m_allowGrayed)));
}

bool TBitCheckBox::hitButton(const QPoint& pos) const
{
    // The whole widget rect takes clicks, not only the picture or the caption.
    return rect().contains(pos);
}

void TBitCheckBox::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TBitCheckBox::setGlyph(Slot slot, const SkinPicture& glyph)
{
    Glyph& g = m_glyphs[slot];
    // A null picture falls back to the slot's default, drawn at the current ratio.
    if (glyph.isNull()) {
        const ButtonArt::Look look = defaultLook(slot);
        g.picture = SkinPicture(
            [look](qreal ratio) { return ButtonArt::defaultCheckGlyph(look, ratio); },
            devicePixelRatioF());
    } else {
        g.picture = glyph;
    }
    g.keyed = QImage();
    const QImage& image = g.picture.image();
    // Only a strip whose width is an exact multiple of its height sets the count, so a 24 x 12
    // strip gives 2; any other strip keeps the count it had.
    if (const auto cells = GlyphLayout::cellCountFor(image.width(), image.height()))
        g.cells = *cells;
    update();
}

void TBitCheckBox::setCheckedGlyph(const QImage& glyph)
{
    setGlyph(CheckedSlot, glyph.isNull() ? SkinPicture() : SkinPicture(glyph));
}
void TBitCheckBox::setCheckedGlyphSource(const SkinPicture& glyph)
{
    setGlyph(CheckedSlot, glyph);
}
void TBitCheckBox::setUncheckedGlyph(const QImage& glyph)
{
    setGlyph(UncheckedSlot, glyph.isNull() ? SkinPicture() : SkinPicture(glyph));
}
void TBitCheckBox::setUncheckedGlyphSource(const SkinPicture& glyph)
{
    setGlyph(UncheckedSlot, glyph);
}
void TBitCheckBox::setGrayedGlyph(const QImage& glyph)
{
    setGlyph(GrayedSlot, glyph.isNull() ? SkinPicture() : SkinPicture(glyph));
}
void TBitCheckBox::setGrayedGlyphSource(const SkinPicture& glyph)
{
    setGlyph(GrayedSlot, glyph);
}

void TBitCheckBox::setCells(Slot slot, int cells)
{
    // With the count held to 1..2, the cell-width divisions never divide by zero.
    m_glyphs[slot].cells = GlyphLayout::clampCells(cells);
    update();
}

void TBitCheckBox::setCheckedNumGlyphs(int cells)
{
    setCells(CheckedSlot, cells);
}
void TBitCheckBox::setUncheckedNumGlyphs(int cells)
{
    setCells(UncheckedSlot, cells);
}
void TBitCheckBox::setGrayedNumGlyphs(int cells)
{
    setCells(GrayedSlot, cells);
}

void TBitCheckBox::setCaption(const QString& caption)
{
    m_captionFollowsName = false;
    setText(caption);
}

void TBitCheckBox::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TBitCheckBox::setCtl3D(bool ctl3D)
{
    m_ctl3D = ctl3D;
    update();
}

const TBitCheckBox::Glyph& TBitCheckBox::shownGlyph() const
{
    switch (checkState()) {
    case Qt::Checked:
        return m_glyphs[CheckedSlot];
    case Qt::PartiallyChecked:
        return m_glyphs[GrayedSlot];
    case Qt::Unchecked:
        break;
    }
    return m_glyphs[UncheckedSlot];
}

QRect TBitCheckBox::captionRect() const
{
    const Glyph& glyph = shownGlyph();
    // A 70 x 12 strip of 2 cells gives 35-pixel cells.
    const int cellWidth = glyph.picture.logicalSize().width() / glyph.cells;
    const QFontMetrics metrics = fontMetrics();
    const QString caption = text();
    int textWidth = metrics.horizontalAdvance(caption);
    // The mnemonic "&" is not drawn, so its width is taken off once.
    if (caption.contains(QLatin1Char('&')))
        textWidth -= metrics.horizontalAdvance(QLatin1Char('&'));
    // Without AlignLeft, the picture sits at the left and the caption to its right.
    const IntRect r = GlyphLayout::captionRect(!(m_alignment & Qt::AlignLeft), cellWidth,
                                               textWidth, metrics.height(), width(), height());
    return QRect(r.left, r.top, r.width(), r.height());
}

QRect TBitCheckBox::pictureRect() const
{
    const Glyph& glyph = shownGlyph();
    const QSize picture = glyph.picture.logicalSize();
    const int cellWidth = picture.width() / glyph.cells;
    const IntPoint origin = GlyphLayout::pictureOrigin(!(m_alignment & Qt::AlignLeft), cellWidth,
                                                       picture.height(), width(), height());
    return QRect(origin.x, origin.y, cellWidth, picture.height());
}

QImage TBitCheckBox::keyedCopy(const QImage& glyph)
{
    // The picture's transparent colour is its bottom-left pixel, when that
    // pixel is opaque; a picture with real transparency keeps it as it is.
    QImage keyed = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image has no bottom-left pixel to read, so it is returned as it is.
    if (keyed.isNull())
        return keyed;
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    if (qAlpha(key) != 255)
        return keyed;
    // Because the key is opaque, its premultiplied and plain values match, so comparing raw
    // scanline words finds it.
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return keyed;
}

QImage TBitCheckBox::shownCell() const
{
    const Glyph& glyph = shownGlyph();
    const QImage& image = glyph.picture.image();
    if (image.isNull())
        return QImage();
    // The division is in device pixels: a 140-pixel strip of 2 cells gives 70-pixel cells.
    const int cellWidth = image.width() / glyph.cells;
    const int cell = GlyphLayout::sourceCell(isEnabled(), glyph.cells);
    // keyed is mutable, so this const method fills the cache once and reuses it.
    if (glyph.keyed.isNull())
        glyph.keyed = keyedCopy(image);
    QImage shown(cellWidth, image.height(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(image.devicePixelRatio());
    // Pixels that were keyed out let this Color fill show through.
    shown.fill(m_color);
    QPainter p(&shown);
    // The target is in logical units (device size over the ratio), while the source rect stays in
    // device pixels.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(cellWidth, image.height()) / image.devicePixelRatio()),
                glyph.keyed, QRectF(cell * cellWidth, 0, cellWidth, image.height()));
    return shown;
}

QSize TBitCheckBox::sizeHint() const
{
    return CreatedSize;
}

void TBitCheckBox::matchScreen()
{
    const qreal ratio = devicePixelRatioF();
    // Only a picture that was drawn again drops its keyed cache.
    for (Glyph& glyph : m_glyphs)
        if (glyph.picture.matchRatio(ratio))
            glyph.keyed = QImage();
}

void TBitCheckBox::paintEvent(QPaintEvent*)
{
    // The pictures are matched to the ratio first, so the rects below measure the current sizes.
    matchScreen();
    QPainter p(this);
    p.fillRect(rect(), m_color);

    const QRect caption = captionRect();
    const QString captionText = text();
    if (!caption.isEmpty() && !captionText.isEmpty()) {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine
                          | Qt::TextShowMnemonic;
        if (!isEnabled()) {
            // A disabled 3D caption gets a light copy one pixel down and right, under the disabled
            // text.
            if (m_ctl3D) {
                p.setPen(palette().color(QPalette::Light));
                p.drawText(caption.translated(1, 1), flags, captionText);
            }
            p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        } else {
            p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        }
        p.drawText(caption, flags, captionText);
    }

    const QRect picture = pictureRect();
    const QImage cell = shownCell();
    if (!cell.isNull())
        p.drawImage(picture.topLeft(), cell);

    if (hasFocus()) {
        if (!caption.isEmpty()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = caption;
            option.backgroundColor = m_color;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        } else if (window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            // No caption in sight: frame the picture so keyboard users can
            // see where they are.
            p.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
            // The half-pixel insets keep the 1-pixel dotted line inside the picture.
            p.drawRect(QRectF(picture).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}
