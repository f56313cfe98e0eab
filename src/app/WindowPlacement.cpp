/*
 * Keeps a restored window reachable. If the frame's top strip (at most 30 pixels high) touches any
 * screen rectangle, the stored position stands. Otherwise the screen nearest the frame's center is
 * chosen, and the frame is clamped onto it. distanceTo gives the squared distance used for that
 * choice.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {
// Squared distance from a point to a rectangle (0 inside).
long long distanceTo(const QRect& r, const QPoint& p)
{
    // dx is how far the point lies left of or right of the rectangle, and 0 when x is inside it.
    // The distance is kept as long long, so squaring it cannot overflow an int.
    const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}
} // namespace

QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame.topLeft();
    // The title bar must be reachable: the frame's top strip on some screen.
    const QRect titleStrip(frame.left(), frame.top(), frame.width(), std::min(frame.height(), 30));
    for (const QRect& s : screens)
        if (s.intersects(titleStrip))
            return frame.topLeft();
    // Every real distance is below the starting best, so some screen always wins. The strict <
    // keeps the earlier screen on a tie.
    const QRect* nearest = &screens.front();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& s : screens) {
        const long long d = distanceTo(s, frame.center());
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    // std::max keeps the upper bound at least the lower one when the frame is wider than the
    // screen, and the frame's left edge then sits on the screen's left. Example: screen 0..1919,
    // frame width 800 at x 2500: the bound is 1919-800+1 = 1120, so x = 1120.
    const int x = std::clamp(frame.left(), nearest->left(), std::max(nearest->left(), nearest->right() - frame.width() + 1));
    const int y = std::clamp(frame.top(), nearest->top(), std::max(nearest->top(), nearest->bottom() - frame.height() + 1));
    return {x, y};
}
