#include "tools/piecegen/PieceOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace tessera::tools {

namespace {
// The left half of a tab, from the shoulder on the side's line to the top of the head, in
// (s, h) with s along the side (the side runs from -1 to +1) and h outwards.
constexpr double ShoulderHalfWidth = 0.3;   // where the curve leaves the straight side
constexpr double NeckHalfWidth = 0.16;      // the narrowest point of the neck
constexpr double NeckHeight = 0.12;
constexpr double HeadHalfWidth = 0.27;  // the widest point of the head
constexpr double HeadWidestHeight = 0.3;
// Segments from the shoulder to the top of the head. Kept low for lean meshes; the samples are
// spread by how much the curve turns, so each step of the outline turns by about the same angle.
constexpr int HalfTabSegments = 6;

using Cubic = std::array<glm::dvec2, 4>;

// Three cubics joined with matching tangents: the shoulder leaves the side horizontally and
// rounds up into the neck (vertical at its narrowest), the neck flares out to the head's widest
// point (vertical again), and the head rounds over to the top, arriving horizontally so that the
// mirrored right half joins it smoothly.
constexpr std::array<Cubic, 3> HalfTab{{
    {glm::dvec2{-ShoulderHalfWidth, 0.0}, glm::dvec2{-0.2, 0.0}, glm::dvec2{-NeckHalfWidth, 0.03},
     glm::dvec2{-NeckHalfWidth, NeckHeight}},
    {glm::dvec2{-NeckHalfWidth, NeckHeight}, glm::dvec2{-NeckHalfWidth, 0.19},
     glm::dvec2{-HeadHalfWidth, 0.21}, glm::dvec2{-HeadHalfWidth, HeadWidestHeight}},
    {glm::dvec2{-HeadHalfWidth, HeadWidestHeight}, glm::dvec2{-HeadHalfWidth, 0.42}, glm::dvec2{-0.15, 0.5},
     glm::dvec2{0.0, 0.5}},
}};

glm::dvec2 Evaluate(const Cubic& c, double t) {
    const double u = 1.0 - t;
    return u * u * u * c[0] + 3.0 * u * u * t * c[1] + 3.0 * u * t * t * c[2] + t * t * t * c[3];
}

glm::dvec2 Derivative(const Cubic& c, double t) {
    const double u = 1.0 - t;
    return 3.0 * u * u * (c[1] - c[0]) + 6.0 * u * t * (c[2] - c[1]) + 3.0 * t * t * (c[3] - c[2]);
}

// The half tab as one curve with parameter 0..3, one unit per cubic.
std::size_t CubicIndex(double u) {
    return static_cast<std::size_t>(std::clamp(std::floor(u), 0.0, 2.0));
}
glm::dvec2 HalfTabPoint(double u) {
    const std::size_t i = CubicIndex(u);
    return Evaluate(HalfTab[i], u - static_cast<double>(i));
}
glm::dvec2 HalfTabTangent(double u) {
    const std::size_t i = CubicIndex(u);
    return Derivative(HalfTab[i], u - static_cast<double>(i));
}

// Points on the half tab (shoulder excluded, top included) at equal shares of turning plus a
// little length, so that flat stretches still get a point now and then.
std::vector<glm::dvec2> SampleHalfTab() {
    constexpr int Dense = 2000;
    constexpr double RadiansPerUnitLength = 1.0;
    std::vector<double> weight{0.0};
    double previousAngle = std::atan2(HalfTabTangent(0.0).y, HalfTabTangent(0.0).x);
    for (int i = 1; i <= Dense; ++i) {
        const double u0 = 3.0 * (i - 1) / Dense;
        const double u1 = 3.0 * i / Dense;
        const glm::dvec2 tangent = HalfTabTangent(u1);
        const double angle = std::atan2(tangent.y, tangent.x);
        double turn = std::abs(angle - previousAngle);
        turn = std::min(turn, 2.0 * 3.14159265358979323846 - turn);
        previousAngle = angle;
        weight.push_back(weight.back() + turn +
                         RadiansPerUnitLength * glm::distance(HalfTabPoint(u0), HalfTabPoint(u1)));
    }
    std::vector<glm::dvec2> points;
    for (int k = 1; k < HalfTabSegments; ++k) {
        const double target = weight.back() * k / HalfTabSegments;
        const auto above = std::lower_bound(weight.begin(), weight.end(), target);
        const auto i = static_cast<double>(above - weight.begin());
        const double share = (target - *(above - 1)) / (*above - *(above - 1));
        points.push_back(HalfTabPoint(3.0 * (i - 1.0 + share) / Dense));
    }
    points.push_back(HalfTab[2][3]);
    return points;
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
    std::vector<glm::dvec2> left{HalfTab[0][0]};
    for (const auto& p : SampleHalfTab()) {
        left.push_back(p);
    }
    // The right half is the left one mirrored exactly (s -> -s), so that the profile read from
    // either end is the same point set.
    const glm::dvec2 top = left.back();
    left.pop_back();
    std::vector<glm::dvec2> profile = left;
    profile.push_back(top);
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
