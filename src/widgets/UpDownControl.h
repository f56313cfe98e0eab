#pragma once

#include <QWidget>

class QTimer;

// A small horizontal up-down control: the left half steps down, the right
// half steps up, both wrapping around the range. OnClick follows every step.
class UpDownControl : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    int Position() const { return m_position; }
    // Stores the position (clamped to the range) without raising OnClick.
    void setPosition(int position);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void setRange(int minimum, int maximum);

    // One step as a click on either half does: wraps, then raises OnClick.
    void stepUp();
    void stepDown();

    QSize sizeHint() const override { return {26, 9}; }

signals:
    void OnClick(UpDownControl* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void step(int delta);
    void repeat();

    int m_position = 0;
    int m_min = 0;
    int m_max = 126;
    int m_pressedHalf = 0; // -1 left, +1 right
    QTimer* m_repeat;
};
