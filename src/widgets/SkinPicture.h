#pragma once

#include <QImage>
#include <QSize>

#include <functional>

// A picture a widget shows, together with how to paint it again when the
// widget lands on a screen with another device pixel ratio. A plain image is
// kept as given; a rendered one follows the screen so it stays crisp.
class SkinPicture
{
public:
    using Renderer = std::function<QImage(qreal devicePixelRatio)>;

    SkinPicture() = default;
    explicit SkinPicture(const QImage& image);
    explicit SkinPicture(Renderer renderer, qreal devicePixelRatio = 1.0);

    bool isNull() const { return m_image.isNull(); }
    bool isRendered() const { return bool(m_renderer); }
    const QImage& image() const { return m_image; }
    QSize logicalSize() const { return logicalSizeOf(m_image); }

    // Renders the picture again for another ratio when it has a renderer.
    // Returns true when the image changed.
    bool matchRatio(qreal devicePixelRatio);

    // Size of an image in logical pixels, from its device pixel ratio.
    static QSize logicalSizeOf(const QImage& image);

private:
    QImage m_image;
    Renderer m_renderer;
};
