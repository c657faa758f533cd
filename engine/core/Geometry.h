/*
 * Supplies the small value types that the rest of the engine passes by value: points, sizes,
 * rectangles, affine maps and colours. Rect is built from a Vec2 and a Size and derives its edges
 * on demand, so there is no cached edge to keep in step. AffineTransform carries points between
 * coordinate spaces, and its inverse carries them back. Nothing here allocates or keeps shared
 * state.
 */
#pragma once
// Plain value types of the design space: y up, origin bottom-left, units are design units.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: dividing by 0 gives infinities or NaN, so a caller that
    // normalises a vector tests its length first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares the floats exactly, with no tolerance; two positions reached by different
    // arithmetic may differ in the last bit and compare unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // A negative width or height counts as empty too, so the hit tests below never see a minimum
    // above its maximum.
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // An empty rectangle (scale 0) contains nothing and meets nothing.
    constexpr bool containsPoint(Vec2 p) const {
        // Both edges are inclusive: a rectangle 0..10 wide contains x = 10, and so does a
        // neighbour that starts at 10.
        return !isEmpty() && p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Touching edges count as meeting: 0..10 and
    // 10..20 intersect, because 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                                               getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * other): apply `other` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters. With this = move by 10 and o = scale by 2, x = 1 becomes 2 and then 12;
        // the other way round it becomes 22.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane has no inverse. The all-zero map sends every point to (0,
        // 0) and avoids a division by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    Rect applyToRect(const Rect& r) const;  // axis-aligned box of the mapped rectangle
};

// Maps all four corners, since a rotation can make any of them the extreme one. A quarter turn
// counterclockwise takes (0, 0, 4, 2) to the box (-2, 0, 2, 4). For slanted angles the box is
// larger than the shape, so mapping back does not restore the original rectangle.
inline Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
