#include "tools/piecegen/PieceOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace tessera::tools {

namespace {
// The left half of a tab, from the shoulder on the side's line to the top of the head, in
// (s, h) with s along the side (the side runs from -1 to +1) and h outwards.
constexpr double ShoulderHalfWidth = 0.2;  // where the curve leaves the straight side
constexpr double HeadHalfWidth = 0.27;     // the widest point of the head
constexpr double HeadWidestHeight = 0.29;
constexpr int NeckSegments = 3;  // samples per Bezier: lean meshes, about 15 degrees a step
constexpr int HeadSegments = 3;

using Cubic = std::array<glm::dvec2, 4>;

// Neck: leaves the side horizontally, pinches in towards the middle, then rises vertically into
// the head's widest point. Head: from there round over to the top, arriving horizontally, so the
// mirrored right half joins it smoothly.
constexpr Cubic Neck{glm::dvec2{-ShoulderHalfWidth, 0.0}, glm::dvec2{-0.04, 0.0},
                     glm::dvec2{-HeadHalfWidth - 0.02, 0.1}, glm::dvec2{-HeadHalfWidth, HeadWidestHeight}};
constexpr Cubic Head{glm::dvec2{-HeadHalfWidth, HeadWidestHeight},
                     glm::dvec2{-HeadHalfWidth + 0.01, HeadWidestHeight + 0.14},
                     glm::dvec2{-0.15, PieceOutline::TabHeight}, glm::dvec2{0.0, PieceOutline::TabHeight}};

glm::dvec2 Evaluate(const Cubic& c, double t) {
    const double u = 1.0 - t;
    return u * u * u * c[0] + 3.0 * u * u * t * c[1] + 3.0 * u * t * t * c[2] + t * t * t * c[3];
}

struct SideFrame {
    Side Which;
    glm::dvec2 Start;  // corner where the counter-clockwise walk enters the side
    glm::dvec2 End;
};

// Counter-clockwise from the lower left corner.
constexpr std::array<SideFrame, 4> Frames{{
    {Side::Down, {-1.0, -1.0}, {1.0, -1.0}},
    {Side::Right, {1.0, -1.0}, {1.0, 1.0}},
    {Side::Up, {1.0, 1.0}, {-1.0, 1.0}},
    {Side::Left, {-1.0, 1.0}, {-1.0, -1.0}},
}};
}  // namespace

std::vector<glm::dvec2> PieceOutline::TabProfile() {
    std::vector<glm::dvec2> left{Neck[0]};
    for (int i = 1; i <= NeckSegments; ++i) {
        left.push_back(Evaluate(Neck, static_cast<double>(i) / NeckSegments));
    }
    for (int i = 1; i < HeadSegments; ++i) {
        left.push_back(Evaluate(Head, static_cast<double>(i) / HeadSegments));
    }
    // The right half is the left one mirrored exactly (s -> -s), so that the profile read from
    // either end is the same point set.
    std::vector<glm::dvec2> profile = left;
    profile.push_back(Head[3]);
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        profile.push_back({-it->x, it->y});
    }
    return profile;
}

std::vector<glm::dvec2> PieceOutline::Build(const PiecePattern& pattern) {
    const std::vector<glm::dvec2> profile = TabProfile();
    std::vector<glm::dvec2> outline;
    for (const auto& frame : Frames) {
        outline.push_back(frame.Start);
        const Connector connector = pattern.Get(frame.Which);
        if (connector == Connector::None) {
            continue;
        }
        const glm::dvec2 middle = (frame.Start + frame.End) * 0.5;
        const glm::dvec2 along = (frame.End - frame.Start) * 0.5;  // unit length: sides are 2 long
        const glm::dvec2 outwards{along.y, -along.x};              // right of a counter-clockwise walk
        const double sign = connector == Connector::Out ? 1.0 : -1.0;
        for (const auto& p : profile) {
            outline.push_back(middle + p.x * along + sign * p.y * outwards);
        }
    }
    return outline;
}

std::vector<glm::dvec2> PieceOutline::Inset(const std::vector<glm::dvec2>& polygon, double width) {
    const std::size_t n = polygon.size();
    std::vector<glm::dvec2> inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 prev = polygon[(i + n - 1) % n];
        const glm::dvec2 here = polygon[i];
        const glm::dvec2 next = polygon[(i + 1) % n];
        const glm::dvec2 d0 = glm::normalize(here - prev);
        const glm::dvec2 d1 = glm::normalize(next - here);
        const glm::dvec2 n0{-d0.y, d0.x};  // inwards: left of a counter-clockwise walk
        const glm::dvec2 n1{-d1.y, d1.x};
        const glm::dvec2 miter = glm::normalize(n0 + n1);
        // Keep both neighbouring edges width away; limit the miter at sharp turns.
        const double length = width / std::max(glm::dot(miter, n0), 0.5);
        inset[i] = here + miter * length;
    }
    return inset;
}

double PieceOutline::SignedArea2(const std::vector<glm::dvec2>& polygon) {
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec2 a = polygon[i];
        const glm::dvec2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

}  // namespace tessera::tools
