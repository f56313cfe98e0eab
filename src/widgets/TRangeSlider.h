#pragma once

#include "SkinPicture.h"
#include "SliderGeometry.h"
#include "ThumbDrag.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QWidget>

// A slider with a minimum and a maximum thumb on one track, drawn entirely
// from pictures: the track gives the control its size, and each thumb is see-
// through where its picture has the thumb's transparent colour (black or
// white) or no alpha. Positions map onto a scale from 0 at the start of the
// track to Max at its end; Min only limits where the thumbs may go. A thumb
// without a picture can be neither seen nor grabbed.
class TRangeSlider : public QWidget
{
    Q_OBJECT
public:
    enum TRangeSliderKind { rsHorizontal, rsVertical };
    Q_ENUM(TRangeSliderKind)

private:
    Q_PROPERTY(QColor MinTransparent READ MinTransparent WRITE setMinTransparent)
    Q_PROPERTY(QColor MaxTransparent READ MaxTransparent WRITE setMaxTransparent)
    Q_PROPERTY(QImage BMPMin READ BMPMin WRITE setBMPMin)
    Q_PROPERTY(QImage BMPMax READ BMPMax WRITE setBMPMax)
    Q_PROPERTY(QImage BMPTrack READ BMPTrack WRITE setBMPTrack)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int MinPosition READ MinPosition WRITE setMinPosition)
    Q_PROPERTY(int MaxPosition READ MaxPosition WRITE setMaxPosition)
    Q_PROPERTY(QCursor MinSliderCursor READ MinSliderCursor WRITE setMinSliderCursor)
    Q_PROPERTY(QCursor MaxSliderCursor READ MaxSliderCursor WRITE setMaxSliderCursor)
    Q_PROPERTY(bool SafeValues READ SafeValues WRITE setSafeValues)
    Q_PROPERTY(int Change READ Change WRITE setChange)
    Q_PROPERTY(TRangeSliderKind Kind READ Kind WRITE setKind)

public:
    explicit TRangeSlider(QWidget* parent = nullptr);

    // Only black or white are accepted; other colours are ignored.
    QColor MinTransparent() const { return m_minTransparent; }
    void setMinTransparent(const QColor& colour);
    QColor MaxTransparent() const { return m_maxTransparent; }
    void setMaxTransparent(const QColor& colour);

    QImage BMPMin() const { return m_minThumb.image(); }
    void setBMPMin(const QImage& image);
    void setBMPMinSource(const SkinPicture& image);
    QImage BMPMax() const { return m_maxThumb.image(); }
    void setBMPMax(const QImage& image);
    void setBMPMaxSource(const SkinPicture& image);
    // The track's logical size becomes the control's size.
    QImage BMPTrack() const { return m_track.image(); }
    void setBMPTrack(const QImage& image);
    void setBMPTrackSource(const SkinPicture& image);

    // Ignored below Min; positions above the new Max move down to it, with
    // their events.
    int Max() const { return m_max; }
    void setMax(int value);
    // Ignored above Max; positions below the new Min move up to it.
    int Min() const { return m_min; }
    void setMin(int value);

    // Ignored outside Min..Max, when unchanged, and with SafeValues when it
    // would pass the other thumb. Otherwise repaints and raises OnMinChange
    // (OnMaxChange), then OnChange.
    int MinPosition() const { return m_minPosition; }
    void setMinPosition(int value);
    int MaxPosition() const { return m_maxPosition; }
    void setMaxPosition(int value);

    QCursor MinSliderCursor() const { return m_minCursor; }
    void setMinSliderCursor(const QCursor& cursor) { m_minCursor = cursor; }
    QCursor MaxSliderCursor() const { return m_maxCursor; }
    void setMaxSliderCursor(const QCursor& cursor) { m_maxCursor = cursor; }

    // When true MinPosition may never exceed MaxPosition; switching it on
    // pulls MinPosition down to MaxPosition if needed.
    bool SafeValues() const { return m_safeValues; }
    void setSafeValues(bool safe);

    // A step size for owners; accepted only within Min..Max, unused here.
    int Change() const { return m_change; }
    void setChange(int value);

    TRangeSliderKind Kind() const { return m_kind; }
    void setKind(TRangeSliderKind kind);

    // Thumb rectangles in control coordinates; empty without a track.
    QRect minThumbRect() const;
    QRect maxThumbRect() const;
    bool isDragging() const { return m_drag.isDragging(); }

    QSize sizeHint() const override;

signals:
    void OnChange(TRangeSlider* sender);
    void OnMinChange(TRangeSlider* sender);
    void OnMaxChange(TRangeSlider* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SliderAxis axis() const;
    QRect thumbRect(const SkinPicture& picture, int position) const;
    int travelOf(const SkinPicture& picture) const;
    bool isOpaqueAt(const SkinPicture& picture, const QColor& transparent, const QRect& rect,
                    const QPoint& point) const;
    static QImage buildMasked(const QImage& image, const QColor& transparent);
    void sizeToTrack();
    void setThumb(SkinPicture& thumb, QImage& masked, const QColor& transparent,
                  const SkinPicture& image);
    void matchScreen();

    QColor m_minTransparent{Qt::black};
    QColor m_maxTransparent{Qt::black};
    SkinPicture m_minThumb;
    SkinPicture m_maxThumb;
    SkinPicture m_track;
    // Thumb pictures with their see-through pixels cleared, built once per
    // picture or colour change.
    mutable QImage m_minMasked;
    mutable QImage m_maxMasked;
    int m_max = 100;
    int m_min = 0;
    int m_minPosition = 0;
    int m_maxPosition = 100;
    QCursor m_minCursor;
    QCursor m_maxCursor;
    QCursor m_createdCursor;
    bool m_safeValues = true;
    int m_change = 1;
    TRangeSliderKind m_kind = rsHorizontal;
    ThumbDrag m_drag;
};
