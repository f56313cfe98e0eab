#pragma once

#include <QImage>
#include <QSize>

// The pan control's pictures: a short recessed track with a centre notch and
// an L/R hint, and a small bright thumb cap. Transparent where the panel
// should show through.
class PanArt
{
public:
    static constexpr QSize TrackSize{36, 10};
    static constexpr QSize ThumbSize{9, 10};

    static QImage track(qreal devicePixelRatio = 1.0);
    static QImage thumb(qreal devicePixelRatio = 1.0);
};
