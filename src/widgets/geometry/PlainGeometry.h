#pragma once

// Integer pixel geometry shared by the widget maths. Rectangles are half-open:
// left and top inside, right and bottom outside.
struct IntPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct IntRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    IntRect intersected(const IntRect& o) const
    {
        IntRect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
                  right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
        if (r.isEmpty())
            return IntRect{r.left, r.top, r.left, r.top};
        return r;
    }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};
