/*
 * Builds the strip's knobs, pan sliders and mute, solo and oscillator keys. Object names count
 * strips from 0 and spoken names count from 1. Every picture is a SkinPicture with a renderer,
 * first drawn at the parent's device pixel ratio, so the widget can draw it again on a screen with
 * another ratio. The three kinds of key share createKey, which fills all three glyph slots and
 * their cell counts from ButtonArt.
 */
#include "StripControlFactory.h"

#include "ButtonArt.h"
#include "KnobArt.h"
#include "PanArt.h"
#include "SkinPicture.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"
#include "TXSpinSlider.h"

#include <QGuiApplication>

namespace {
qreal ratioFor(const QWidget* parent)
{
    // A widget without a parent takes the application's ratio.
    return parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
}

TBitCheckBox* createKey(ButtonArt::Key key, const QString& name, const QString& spoken, int strip,
                        QWidget* parent)
{
    auto* box = new TBitCheckBox(parent);
    // name and spoken are patterns, so strip 0 becomes "MuteBtn0" and "Mute 1".
    box->setObjectName(name.arg(strip));
    box->setAccessibleName(spoken.arg(strip + 1));
    const qreal ratio = ratioFor(parent);
    // Each look gets its own renderer that captures key and look by value, so a later ratio change
    // draws the right art.
    const auto glyph = [key, ratio](ButtonArt::Look look) {
        return SkinPicture([key, look](qreal r) { return ButtonArt::glyph(key, look, r); }, ratio);
    };
    box->setUncheckedGlyphSource(glyph(ButtonArt::Look::Unchecked));
    box->setCheckedGlyphSource(glyph(ButtonArt::Look::Checked));
    box->setGrayedGlyphSource(glyph(ButtonArt::Look::Grayed));
    // A strip that is not a whole number of squares keeps its count: set it.
    const int cells = ButtonArt::cellCount(key);
    box->setUncheckedNumGlyphs(cells);
    box->setCheckedNumGlyphs(cells);
    box->setGrayedNumGlyphs(cells);
    box->setColor(Qt::black);
    // Only the oscillator key takes the three-dimensional look for a disabled caption.
    box->setCtl3D(key == ButtonArt::Key::Oscillator);
    box->resize(ButtonArt::cellSize(key));
    return box;
}
} // namespace

TXSpinSlider* StripControlFactory::createKnob(int knobNumber, QWidget* parent)
{
    auto* knob = new TXSpinSlider(parent);
    knob->setObjectName(QStringLiteral("Knob%1").arg(knobNumber));
    knob->setAccessibleName(QStringLiteral("Knob %1").arg(knobNumber + 1));
    // Knob 37 reads as strip 6 (37 % 16 + 1) and row 3 (37 / 16 + 1).
    knob->setAccessibleDescription(
        QStringLiteral("Strip %1, row %2").arg(knobNumber % 16 + 1).arg(knobNumber / 16 + 1));
    const SkinPicture face(&KnobArt::face, ratioFor(parent));
    // The knob gets both the image drawn now and the picture together with its renderer.
    knob->setPicture(face.image());
    knob->setPic2Source(face);
    return knob;
}

TRangeSlider* StripControlFactory::createPan(int strip, QWidget* parent)
{
    auto* pan = new TRangeSlider(parent);
    pan->setObjectName(QStringLiteral("Pan%1").arg(strip));
    pan->setAccessibleName(QStringLiteral("Pan %1").arg(strip + 1));
    const qreal ratio = ratioFor(parent);
    pan->setBMPTrackSource(SkinPicture(&PanArt::track, ratio));
    pan->setBMPMinSource(SkinPicture(&PanArt::thumb, ratio));
    pan->setMinSliderCursor(Qt::SizeHorCursor);
    pan->setMax(127);
    pan->setMinPosition(63);
    return pan;
}

TBitCheckBox* StripControlFactory::createMuteButton(int strip, QWidget* parent)
{
    return createKey(ButtonArt::Key::Mute, QStringLiteral("MuteBtn%1"), QStringLiteral("Mute %1"),
                     strip, parent);
}

TBitCheckBox* StripControlFactory::createSoloButton(int strip, QWidget* parent)
{
    return createKey(ButtonArt::Key::Solo, QStringLiteral("SoloBtn%1"), QStringLiteral("Solo %1"),
                     strip, parent);
}

TBitCheckBox* StripControlFactory::createOscButton(int strip, QWidget* parent)
{
    TBitCheckBox* box = createKey(ButtonArt::Key::Oscillator, QStringLiteral("OscBtn%1"),
                                  QStringLiteral("Oscillator %1"), strip, parent);
    // A disabled widget ignores clicks, and the key shows the cell that sourceCell picks for the
    // disabled state.
    box->setEnabled(false);
    return box;
}
