/*
 * Cuts a counter-clockwise polygon into triangles by removing one corner at a time. Each round
 * tests the remaining corners as ears, convex and with no other remaining vertex inside, and clips
 * the one whose smallest angle is largest. The points never move: only a list of indices shrinks,
 * so the output refers to the caller's polygon. A polygon of n points gives n - 2 triangles, one
 * per cut plus the last three corners.
 */
#include "tools/piecegen/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace tessera::tools {

namespace {
constexpr double AreaEpsilon = 1e-12;

// Twice the signed area of abc, positive when it runs counter-clockwise: (0, 0), (1, 0), (0, 1)
// gives 1. AreaEpsilon is compared with this doubled value.
double Cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return Cross(a, b, p) >= -AreaEpsilon && Cross(b, c, p) >= -AreaEpsilon && Cross(c, a, p) >= -AreaEpsilon;
}

double Angle(glm::dvec2 at, glm::dvec2 u, glm::dvec2 v) {
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp below. Both
    // edges need a length, which the area test in Triangulate() ensures.
    const double cosine = glm::dot(glm::normalize(u - at), glm::normalize(v - at));
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

double SmallestAngle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return std::min({Angle(a, b, c), Angle(b, c, a), Angle(c, a, b)});
}
}  // namespace

std::vector<std::array<int, 3>> Triangulator::Triangulate(const std::vector<glm::dvec2>& polygon) {
    if (polygon.size() < 3) {
        throw std::runtime_error("Triangulator::Triangulate(): a polygon needs three points");
    }
    std::vector<int> remaining(polygon.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        remaining[i] = static_cast<int>(i);
    }
    std::vector<std::array<int, 3>> triangles;
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        std::size_t best = n;
        // Below any real angle, so the first ear found is taken; on a tie the earlier one stays.
        double bestQuality = -1.0;
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = remaining[(i + n - 1) % n];
            const int ib = remaining[i];
            const int ic = remaining[(i + 1) % n];
            const glm::dvec2 a = polygon[static_cast<std::size_t>(ia)];
            const glm::dvec2 b = polygon[static_cast<std::size_t>(ib)];
            const glm::dvec2 c = polygon[static_cast<std::size_t>(ic)];
            if (Cross(a, b, c) <= AreaEpsilon) {
                continue;  // reflex or degenerate: not an ear
            }
            bool empty = true;
            for (int other : remaining) {
                // Compared by index, not position: another vertex on the same spot as a corner
                // still blocks the ear.
                if (other != ia && other != ib && other != ic &&
                    InTriangle(polygon[static_cast<std::size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            const double quality = SmallestAngle(a, b, c);
            if (quality > bestQuality) {
                bestQuality = quality;
                best = i;
            }
        }
        if (best == n) {
            throw std::runtime_error("Triangulator::Triangulate(): no ear left; the polygon is not simple");
        }
        triangles.push_back({remaining[(best + n - 1) % n], remaining[best], remaining[(best + 1) % n]});
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    const glm::dvec2 a = polygon[static_cast<std::size_t>(remaining[0])];
    const glm::dvec2 b = polygon[static_cast<std::size_t>(remaining[1])];
    const glm::dvec2 c = polygon[static_cast<std::size_t>(remaining[2])];
    // The loop stops at three corners without testing them, so they get the area check here.
    if (Cross(a, b, c) <= AreaEpsilon) {
        throw std::runtime_error("Triangulator::Triangulate(): the last triangle is degenerate");
    }
    triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return triangles;
}

}  // namespace tessera::tools
