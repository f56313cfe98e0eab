#pragma once

#include "KnobGeometry.h"
#include "SkinPicture.h"

#include <QColor>
#include <QDial>
#include <QImage>

// A small rotary knob drawn from a face picture. Pressing the left button and
// moving the pointer around the centre turns it: the knob follows the
// pointer's direction, not its distance, over 270 degrees with a dead bottom
// quarter. The indicator is a one-pixel line drawn into the knob's own
// picture from the clean face Pic2, white at rest and aqua while the left
// button is held or the knob has the focus. Every press, move while dragging,
// release and every Position set from code raises OnPosChange.
//
// QDial gives the rest: the range Min..Max (turned round when Max < Min),
// the keys, the focus and the accessible dial. The wheel turns it by one per
// notch.
class TXSpinSlider : public QDial
{
    Q_OBJECT
public:
    static constexpr int DefaultSide = 19;

    explicit TXSpinSlider(QWidget* parent = nullptr);

    // Value at the maximum and minimum stop. Setting them redraws nothing and
    // raises nothing.
    quint8 Max() const { return m_max; }
    void setMax(quint8 value);
    quint8 Min() const { return m_min; }
    void setMin(quint8 value);

    // Stored unclamped; a value outside Min..Max is drawn beyond the stops.
    // Redraws and raises OnPosChange every time, changed or not.
    quint8 Position() const { return m_position; }
    void setPosition(quint8 value);

    // The picture shown: the face with the indicator drawn into it.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // The clean face. Setting it recentres the dial on the current size and
    // puts the knob back at value 0 with its indicator at the minimum stop,
    // without raising OnPosChange.
    QImage Pic2() const { return m_pic2.image(); }
    void setPic2(const QImage& face);
    // The same from a renderer, so the face follows the screen's pixel ratio.
    void setPic2Source(const SkinPicture& face);

    bool isDragging() const { return isSliderDown(); }
    // Indicator end point in logical pixels, and its current colour.
    QPoint indicatorEnd() const;
    QColor indicatorColour() const { return m_indicatorColour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void OnPosChange(TXSpinSlider* sender);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Stores a position and puts the dial's own value on it (within its
    // range), quietly.
    void store(quint8 value);
    void applyRange();
    void takeAction();
    bool followPointer(const QPointF& position);
    void erase();
    void drawIndicator(const QColor& colour);
    // The colour of an indicator that is not being dragged.
    QColor restingColour() const;
    void redraw(const QColor& colour);
    void pic2Changed();
    void matchScreen();

    quint8 m_max = 126;
    quint8 m_min = 0;
    quint8 m_position = 0;
    // Set while the knob itself moves the dial's value.
    bool m_storing = false;
    // Wheel rotation not yet worth a step (high-resolution wheels).
    int m_wheelRemainder = 0;
    KnobGeometry m_geometry;
    KnobReading m_reading;
    QColor m_indicatorColour;
    QImage m_picture;
    SkinPicture m_pic2;
};
