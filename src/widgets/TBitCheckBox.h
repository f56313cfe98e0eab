#pragma once

#include "SkinPicture.h"

#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QWidget>

// A check box drawn from pictures: one glyph strip per state (unchecked,
// checked, grayed), each with one or two equal cells (enabled, then
// disabled), and an optional caption beside it. Clicking or pressing space
// toggles it and raises OnClick; setting State or Checked from code only
// repaints.
class TBitCheckBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Qt::CheckState State READ State WRITE setState)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE setAllowGrayed)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QImage CheckedGlyph READ CheckedGlyph WRITE setCheckedGlyph)
    Q_PROPERTY(QImage UncheckedGlyph READ UncheckedGlyph WRITE setUncheckedGlyph)
    Q_PROPERTY(QImage GrayedGlyph READ GrayedGlyph WRITE setGrayedGlyph)
    Q_PROPERTY(int CheckedNumGlyphs READ CheckedNumGlyphs WRITE setCheckedNumGlyphs)
    Q_PROPERTY(int UncheckedNumGlyphs READ UncheckedNumGlyphs WRITE setUncheckedNumGlyphs)
    Q_PROPERTY(int GrayedNumGlyphs READ GrayedNumGlyphs WRITE setGrayedNumGlyphs)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)

public:
    explicit TBitCheckBox(QWidget* parent = nullptr);

    // Grayed is Qt::PartiallyChecked.
    Qt::CheckState State() const { return m_state; }
    void setState(Qt::CheckState state);
    bool Checked() const { return m_state == Qt::Checked; }
    void setChecked(bool checked);

    // Whether a click passes through the grayed state.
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

    // The caption; "&" marks the accelerator letter. Until set, it follows
    // the object name.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // Fills the control and replaces the pictures' transparent colour.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

    // Three-dimensional look of a disabled caption.
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool ctl3D);

    // Toggle, raise OnClick, then take the focus if possible: what a mouse
    // click, the space key or an accessibility press does.
    void click();

    // The caption box and the picture's place, in logical pixels.
    QRect captionRect() const;
    QRect pictureRect() const;
    // The cell the current state and enabled state show, at the picture's
    // resolution, with the transparent colour replaced by Color.
    QImage shownCell() const;

    QSize sizeHint() const override;

signals:
    void OnClick(TBitCheckBox* sender);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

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
    Slot slotOf(Qt::CheckState state) const;
    const Glyph& shownGlyph() const;
    void regrabAccelerator();
    void announceState();
    void matchScreen();
    static QImage keyedCopy(const QImage& glyph);

    Qt::CheckState m_state = Qt::Unchecked;
    bool m_allowGrayed = false;
    Qt::Alignment m_alignment = Qt::AlignRight;
    Glyph m_glyphs[SlotCount];
    QString m_caption;
    bool m_captionFollowsName = true;
    QColor m_color;
    bool m_ctl3D = true;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    int m_acceleratorId = 0;
};
