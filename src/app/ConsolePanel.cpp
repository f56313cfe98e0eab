/*
 * Renders the fixed-size panel art once into a pixmap at the widget's device pixel ratio, then
 * copies the exposed part of it on each paint. The art is redrawn only when the ratio changes.
 */
#include "ConsolePanel.h"

#include "PanelArt.h"

#include <QPaintEvent>
#include <QPainter>

ConsolePanel::ConsolePanel(QWidget* parent) : QWidget(parent)
{
    setFixedSize(PanelArt::Size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ConsolePanel::paintEvent(QPaintEvent* event)
{
    // Rendered once per device pixel ratio, then blitted.
    const qreal dpr = devicePixelRatioF();
    if (m_cache.isNull() || !qFuzzyCompare(m_cache.devicePixelRatio(), dpr)) {
        m_cache = QPixmap(PanelArt::Size * dpr);
        m_cache.setDevicePixelRatio(dpr);
        QPainter cp(&m_cache);
        PanelArt::paint(cp);
    }
    QPainter p(this);
    const QRectF target(event->rect());
    // The source rectangle is in device pixels: an exposed area at 10,10 on a ratio-2 screen is
    // read from 20,20 of the cache.
    p.drawPixmap(target, m_cache, QRectF(target.topLeft() * dpr, target.size() * dpr));
}
