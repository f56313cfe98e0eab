#pragma once

#include "KnobGeometry.h"
#include "SkinPicture.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A small rotary knob drawn from a face picture. Pressing the left button and
// moving the pointer around the centre turns it: the knob follows the
// pointer's direction, not its distance. The indicator is a one-pixel line
// drawn into the knob's own picture from the clean face Pic2, white at rest
// and aqua while the left button is held. Every press, move while dragging,
// release and every Position set from code raises OnPosChange. From the
// keyboard (reached with Tab; the indicator is aqua while it has the focus)
// the arrows turn it by one, Page Up and Page Down by ten, Home and End go to
// the stops; the wheel turns it by one per notch. Both stay within Min..Max.
class TXSpinSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint8 Max READ Max WRITE setMax)
    Q_PROPERTY(quint8 Min READ Min WRITE setMin)
    Q_PROPERTY(quint8 Position READ Position WRITE setPosition)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QImage Pic2 READ Pic2 WRITE setPic2)

public:
    static constexpr int DefaultSide = 19;

    explicit TXSpinSlider(QWidget* parent = nullptr);

    // Value at the maximum and minimum stop. Plain fields: setting them
    // redraws nothing.
    quint8 Max() const { return m_max; }
    void setMax(quint8 value) { m_max = value; }
    quint8 Min() const { return m_min; }
    void setMin(quint8 value) { m_min = value; }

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

    bool isDragging() const { return m_dragging; }
    // Indicator end point in logical pixels, and its current colour.
    QPoint indicatorEnd() const;
    QColor indicatorColour() const { return m_indicatorColour; }

    QSize sizeHint() const override;

signals:
    void OnPosChange(TXSpinSlider* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool followPointer(const QPointF& position);
    void erase();
    void drawIndicator(const QColor& colour);
    // The colour of an indicator that is not being dragged.
    QColor restingColour() const;
    // Redraws the indicator in the colour the focus gives it.
    void showFocus();
    // Turns by `steps` from the current value, within Min..Max.
    void turnBy(int steps);
    void turnTo(int value);
    void pic2Changed();
    void announce();
    void matchScreen();

    quint8 m_max = 126;
    quint8 m_min = 0;
    quint8 m_position = 0;
    bool m_dragging = false;
    // Wheel rotation not yet worth a step (high-resolution wheels).
    int m_wheelRemainder = 0;
    KnobGeometry m_geometry;
    KnobReading m_reading;
    QColor m_indicatorColour;
    QImage m_picture;
    SkinPicture m_pic2;
};
