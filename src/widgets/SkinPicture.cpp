/*
 * Keeps an image and, when given, the renderer that draws it. The renderer draws once on
 * construction and again only when the ratio changes.
 */
#include "SkinPicture.h"

#include <QtMath>

#include <utility>

SkinPicture::SkinPicture(const QImage& image)
    : m_image(image)
{
}

SkinPicture::SkinPicture(Renderer renderer, qreal devicePixelRatio)
    : m_renderer(std::move(renderer))
{
    if (m_renderer)
        m_image = m_renderer(devicePixelRatio);
}

bool SkinPicture::matchRatio(qreal devicePixelRatio)
{
    // Plain images and an unchanged ratio are left alone and return false, so callers keep their
    // caches.
    if (!m_renderer || qFuzzyCompare(m_image.devicePixelRatio(), devicePixelRatio))
        return false;
    m_image = m_renderer(devicePixelRatio);
    return true;
}

QSize SkinPicture::logicalSizeOf(const QImage& image)
{
    if (image.isNull())
        return QSize(0, 0);
    const qreal ratio = image.devicePixelRatio();
    // For example, a 38 x 38 image at ratio 2 is 19 x 19 logical pixels.
    return QSize(qRound(image.width() / ratio), qRound(image.height() / ratio));
}
