#pragma once

#include "SkinPicture.h"

#include <QCheckBox>
#include <QColor>
#include <QImage>

// A check box drawn from pictures: one glyph strip per state (unchecked,
// checked, grayed), each with one or two equal cells (enabled, then
// disabled), and an optional caption beside it. QCheckBox does the clicking,
// the space key, the caption's mnemonic and the focus; this class paints and
// keeps the strips. Clicking raises OnClick; setting State or Checked from
// code only repaints.
class TBitCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TBitCheckBox(QWidget* parent = nullptr);

    // Grayed is Qt::PartiallyChecked.
    Qt::CheckState State() const { return checkState(); }
    void setState(Qt::CheckState state) { setCheckState(state); }
    // True exactly when the State is checked (not when grayed).
    bool Checked() const { return checkState() == Qt::Checked; }
    void setChecked(bool checked) { setState(checked ? Qt::Checked : Qt::Unchecked); }

    // Whether a click passes through the grayed state. (QCheckBox itself
    // stays tristate, so that it can always show the grayed state.)
    bool AllowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool allow) { m_allowGrayed = allow; }

    // Qt::AlignRight (default): picture at the left edge, caption to its
    // right. Qt::AlignLeft: caption at the left, picture at the right edge.
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // A null image brings back the state's default picture. A strip whose
    // width is an exact multiple of its height sets the state's cell count.
    QImage CheckedGlyph() const { return m_glyphs[CheckedSlot].picture.image(); }
    void setCheckedGlyph(const QImage& glyph);
    void setCheckedGlyphSource(const SkinPicture& glyph);
    QImage UncheckedGlyph() const { return m_glyphs[UncheckedSlot].picture.image(); }
    void setUncheckedGlyph(const QImage& glyph);
    void setUncheckedGlyphSource(const SkinPicture& glyph);
    QImage GrayedGlyph() const { return m_glyphs[GrayedSlot].picture.image(); }
    void setGrayedGlyph(const QImage& glyph);
    void setGrayedGlyphSource(const SkinPicture& glyph);

    // Cells in a strip, clamped to 1..2.
    int CheckedNumGlyphs() const { return m_glyphs[CheckedSlot].cells; }
    void setCheckedNumGlyphs(int cells);
    int UncheckedNumGlyphs() const { return m_glyphs[UncheckedSlot].cells; }
    void setUncheckedNumGlyphs(int cells);
    int GrayedNumGlyphs() const { return m_glyphs[GrayedSlot].cells; }
    void setGrayedNumGlyphs(int cells);

    // The button's text; "&" marks the mnemonic. Until set, it follows the
    // object name.
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);

    // Fills the control and replaces the pictures' transparent colour.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

    // Three-dimensional look of a disabled caption.
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool ctl3D);

    // The caption box and the picture's place, in logical pixels.
    QRect captionRect() const;
    QRect pictureRect() const;
    // The cell the current state and enabled state show, at the picture's
    // resolution, with the transparent colour replaced by Color.
    QImage shownCell() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void OnClick(TBitCheckBox* sender);

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Slot { UncheckedSlot, CheckedSlot, GrayedSlot, SlotCount };
    struct Glyph
    {
        SkinPicture picture;
        int cells = 1;
        mutable QImage keyed; // cache: transparent colour cleared
    };

    void setGlyph(Slot slot, const SkinPicture& glyph);
    void setCells(Slot slot, int cells);
    const Glyph& shownGlyph() const;
    void matchScreen();
    static QImage keyedCopy(const QImage& glyph);

    bool m_allowGrayed = false;
    Qt::Alignment m_alignment = Qt::AlignRight;
    Glyph m_glyphs[SlotCount];
    bool m_captionFollowsName = true;
    QColor m_color;
    bool m_ctl3D = true;
};
