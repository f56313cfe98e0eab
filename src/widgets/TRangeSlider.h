#pragma once

#include "SkinPicture.h"
#include "SliderGeometry.h"
#include "ThumbDrag.h"

#include <QAbstractSlider>
#include <QColor>
#include <QCursor>
#include <QImage>

// The pan: one thumb on a track, drawn entirely from pictures. The track
// gives the control its size; the thumb is see-through where its picture has
// the transparent colour (black or white) or no alpha. Positions map onto a
// scale from 0 at the start of the track to Max at its end; Min only limits
// where the thumb may go. A drag moves the thumb by the pointer's distance
// (movements under one value add up); QAbstractSlider gives the range, the
// keys, the wheel and the accessible slider. The value is MinPosition.
class TRangeSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    explicit TRangeSlider(QWidget* parent = nullptr);

    // Only black or white are accepted; other colours are ignored.
    QColor MinTransparent() const { return m_transparent; }
    void setMinTransparent(const QColor& colour);

    QImage BMPMin() const { return m_thumb.image(); }
    void setBMPMin(const QImage& image);
    void setBMPMinSource(const SkinPicture& image);
    // The track's logical size becomes the control's size.
    QImage BMPTrack() const { return m_track.image(); }
    void setBMPTrack(const QImage& image);
    void setBMPTrackSource(const SkinPicture& image);

    // Ignored below Min; a position above the new Max moves down to it,
    // with its event.
    int Max() const { return maximum(); }
    void setMax(int value);
    // Ignored above Max; a position below the new Min moves up to it.
    int Min() const { return minimum(); }
    void setMin(int value);

    // Ignored outside Min..Max and when unchanged. Otherwise repaints and
    // raises OnMinChange, as every change of the value does.
    int MinPosition() const { return value(); }
    void setMinPosition(int value);

    QCursor MinSliderCursor() const { return m_thumbCursor; }
    void setMinSliderCursor(const QCursor& cursor) { m_thumbCursor = cursor; }

    // The thumb's rectangle in control coordinates; empty without a track.
    QRect minThumbRect() const;
    bool isDragging() const { return m_drag.isDragging(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void OnMinChange(TRangeSlider* sender);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SliderAxis axis() const;
    int travel() const;
    bool isOpaqueAt(const QPoint& point) const;
    static QImage buildMasked(const QImage& image, const QColor& transparent);
    void sizeToTrack();
    void matchScreen();

    QColor m_transparent{Qt::black};
    SkinPicture m_thumb;
    SkinPicture m_track;
    // The thumb picture with its see-through pixels cleared, built once per
    // picture or colour change.
    QImage m_masked;
    // Where the thumb was last painted: a move repaints there and where it goes.
    QRect m_paintedThumb;
    QCursor m_thumbCursor;
    QCursor m_createdCursor;
    ThumbDrag m_drag;
};
