#pragma once
// Axis-aligned rectangles: Rect in floats (viewports in 0..1, sprite rectangles in pixels),
// RectInt in whole pixels (viewport and clip rectangles on the render target, origin bottom-left).
#include <algorithm>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    Vector2 Position() const { return {X, Y}; }
    Vector2 Size() const { return {Width, Height}; }
    float XMax() const { return X + Width; }
    float YMax() const { return Y + Height; }
    bool Contains(Vector2 point) const {
        return point.x >= X && point.x < XMax() && point.y >= Y && point.y < YMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    int XMax() const { return X + Width; }
    int YMax() const { return Y + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static RectInt Intersect(const RectInt& a, const RectInt& b) {
        const int x0 = std::max(a.X, b.X);
        const int y0 = std::max(a.Y, b.Y);
        const int x1 = std::min(a.XMax(), b.XMax());
        const int y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    friend bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace tessera::engine
