#pragma once

#include "ScrollGeometry.h"
#include "SkinPicture.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

class QTimer;

// A marquee: one or more lines of text moved across the control step by step
// on a timer, with optional raised, lowered or shadowed lettering. A new
// control starts scrolling at once; its timer only runs while it is shown.
class TScrollText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int Steps READ Steps WRITE setSteps)
    Q_PROPERTY(int Speed READ Speed WRITE setSpeed)
    Q_PROPERTY(bool Continuous READ Continuous WRITE setContinuous)
    Q_PROPERTY(int Depth READ Depth WRITE setDepth)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)

public:
    explicit TScrollText(QWidget* parent = nullptr);

    // The lines shown, top to bottom.
    QStringList Items() const { return m_items; }
    void setItems(const QStringList& items);

    // Any direction but sdStatic starts from the current step; sdStatic stops.
    TScrollDirection ScrollDirection() const { return m_direction; }
    void setScrollDirection(TScrollDirection direction);

    // Steps of one pass; zero or fewer count as one.
    int Steps() const { return m_steps; }
    void setSteps(int steps);

    // Milliseconds between steps, clamped to 1..1000.
    int Speed() const { return m_speed; }
    void setSpeed(int speed);

    // Start the next pass when one ends. Changing it starts from the current
    // step unless the control is static.
    bool Continuous() const { return m_continuous; }
    void setContinuous(bool continuous);

    TTextStyle TextStyle() const { return m_textStyle; }
    void setTextStyle(TTextStyle style);

    // Offset of the lettering effect in pixels.
    int Depth() const { return m_depth; }
    void setDepth(int depth);

    // Placement of lines narrower than the widest one.
    LineAlignment Alignment() const { return m_alignment; }
    void setAlignment(LineAlignment alignment);

    // Background.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

    // Colour of the lettering (the font is the widget's font).
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);

    // Starts a pass from `step` unless one is running; a step outside
    // 0..Steps keeps the current one.
    void start(int step);
    void stop();
    // Whether the control is scrolling (its timer may still be paused while
    // the control is hidden).
    bool isRunning() const { return m_running; }
    // Whether the timer is ticking right now.
    bool isTicking() const;
    int interval() const;

    int step() const { return m_step; }
    // The block's size and its top-left corner at the current step.
    QSize blockSize() const { return QSize(m_blockWidth, m_blockHeight); }
    QPoint blockOrigin() const;

    // One timer step: begin a pass, advance, repaint, end the pass.
    void timerTick();

    QSize sizeHint() const override;

signals:
    void OnBegin(TScrollText* sender);
    void OnStep(TScrollText* sender);
    void OnEnd(TScrollText* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    // The block's lettering at `ratio`, on a transparent margin.
    QImage lettering(qreal ratio) const;
    void syncTimer();
    void announceText();

    QStringList m_items;
    TScrollDirection m_direction = TScrollDirection::sdRightToLeft;
    int m_steps = 80;
    int m_speed = 100;
    bool m_continuous = true;
    TTextStyle m_textStyle = TTextStyle::tsNormal;
    int m_depth = 1;
    LineAlignment m_alignment = LineAlignment::Left;
    QColor m_color;
    QColor m_fontColor;

    QTimer* m_timer;
    bool m_running = false;
    bool m_shown = false;
    int m_step = 0;

    // Measures of the block, updated after every change that affects them.
    int m_lineHeight = 0;
    int m_blockWidth = 0;
    int m_blockHeight = 0;
    std::vector<int> m_lineWidths;

    // The lettering as last drawn: again only when the text, its look or the
    // pixel ratio changes.
    static constexpr int LetteringMargin = 8;
    SkinPicture m_lettering;
};
