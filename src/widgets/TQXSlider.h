#pragma once

#include "SkinPicture.h"

#include <QAbstractSlider>

// Vertical channel fader (31 x 176). A user's drag reports OnValueChanging
// for every step and OnValueChanged at release; wheel, keys and assistive
// technology report OnValueChanged. A CurrentValue written by the program is
// clamped to the range and reports nothing, so a group move cannot re-enter.
class TQXSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    explicit TQXSlider(QWidget* parent = nullptr);

    int MinimumValue() const { return minimum(); }
    int MaximumValue() const { return maximum(); }
    int CurrentValue() const { return value(); }
    void setMinimumValue(int v);
    void setMaximumValue(int v);
    void setCurrentValue(int v);

    QSize sizeHint() const override { return {31, 176}; }

signals:
    void OnValueChanging(TQXSlider* sender, int newValue);
    void OnValueChanged(TQXSlider* sender, int newValue);

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reportValue(int value);
    void setFromPointer(double y);
    QRectF thumbRect() const;
    // Where the cap's picture is drawn (on whole device pixels), and the
    // logical pixels it covers, shadow included.
    QPointF thumbOrigin(qreal ratio) const;
    QRect thumbArea(qreal ratio) const;
    void matchScreen();

    // The slot and the two caps (idle, held) are rendered once per size,
    // range and pixel ratio; a move only draws the cap again.
    SkinPicture m_slot;
    SkinPicture m_thumb;
    SkinPicture m_heldThumb;
    // Where the cap was last painted: a move repaints only there and where
    // the cap goes.
    QRect m_paintedThumb;
    // The device pixel ratio of the last paint.
    qreal m_ratio = 1;
    bool m_programmatic = false;
    bool m_dragging = false;
    double m_grabOffset = 0;
};
