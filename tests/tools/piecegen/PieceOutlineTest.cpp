#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>

#include "tests/tools/piecegen/GeneratedPieces.h"
#include "tools/piecegen/PieceOutline.h"
#include "tools/piecegen/PieceViewTurn.h"

namespace tessera::tools {
namespace {

constexpr double Tolerance = 1e-5;

glm::dvec2 Outwards(Side side) {
    switch (side) {
        case Side::Up:
            return {0, 1};
        case Side::Left:
            return {-1, 0};
        case Side::Down:
            return {0, -1};
        case Side::Right:
            return {1, 0};
    }
    return {};
}

// Where a ray from the cell centre towards the side last leaves the outline.
double FarthestCrossing(const std::vector<glm::dvec2>& loop, glm::dvec2 direction) {
    double farthest = -1.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::dvec2 a = loop[i];
        const glm::dvec2 e = loop[(i + 1) % loop.size()] - a;
        const double denominator = direction.x * e.y - direction.y * e.x;
        if (std::abs(denominator) < 1e-12) {
            continue;
        }
        const double t = (a.x * e.y - a.y * e.x) / denominator;
        const double u = (a.x * direction.y - a.y * direction.x) / denominator;
        if (t > 0.0 && u >= -1e-9 && u <= 1.0 + 1e-9) {
            farthest = std::max(farthest, t);
        }
    }
    return farthest;
}

// The cut line of a shipped mesh (its bottom face's edge) as the board shows it at a rotation.
std::vector<glm::dvec2> TurnedCutLine(const test::LoadedMesh& mesh, int rotation) {
    std::vector<glm::dvec2> loop;
    for (const auto& p : test::FaceBoundary(mesh, {0, -1, 0})) {
        const glm::dvec3 board = PieceViewTurn::ToBoard(rotation, p);
        loop.push_back({board.x, board.y});
    }
    return loop;
}

TEST(PieceViewTurnTest, ShowsTheFacePlaneOnTheBoardAndTurnsCounterClockwise) {
    const glm::dvec3 p{0.3, 0.02, 0.7};
    const glm::dvec3 atZero = PieceViewTurn::ToBoard(0, p);
    EXPECT_NEAR(glm::distance(atZero, glm::dvec3{0.3, 0.7, -0.02}), 0.0, 1e-12);  // (x, z, -y)
    const struct {
        int Rotation;
        glm::dvec2 Board;
    } cases[] = {{1, {-0.7, 0.3}}, {2, {-0.3, -0.7}}, {3, {0.7, -0.3}}};
    for (const auto& c : cases) {
        const glm::dvec3 board = PieceViewTurn::ToBoard(c.Rotation, p);
        EXPECT_NEAR(board.x, c.Board.x, 1e-12) << c.Rotation;
        EXPECT_NEAR(board.y, c.Board.y, 1e-12) << c.Rotation;
        EXPECT_NEAR(board.z, -0.02, 1e-12) << "the top stays towards the camera";
    }
}

// For every shipped mesh at every quarter turn (the catalogue's 81 shapes among them), each side
// of the outline the board shows has what the turned pattern says: a tab reaching half a unit
// beyond the cell, a blank cut half a unit into it, or a straight border.
TEST(PieceOutlineTest, TurnedOutlinesHaveTheirPatternsConnectorsOnEachSide) {
    int shapes = 0;
    for (const auto& preset : test::LoadShippedPresets()) {
        const auto mesh = test::LoadShippedMesh(preset.Mesh);
        for (int r = 0; r < 4; ++r) {
            const PiecePattern expected = preset.Pattern.Rotated(r);
            shapes += r <= preset.Rotation ? 1 : 0;
            const auto loop = TurnedCutLine(mesh, r);
            ASSERT_FALSE(loop.empty()) << preset.Mesh;
            for (Side side : AllSides) {
                const glm::dvec2 out = Outwards(side);
                double reach = -1e9;
                for (const auto& p : loop) {
                    reach = std::max(reach, glm::dot(p, out));
                }
                const double middle = FarthestCrossing(loop, out);
                const Connector connector = expected.Get(side);
                SCOPED_TRACE(preset.Mesh + " rotation " + std::to_string(r) + " side " +
                             std::to_string(static_cast<int>(side)) + " expects " +
                             std::string(ConnectorName(connector)));
                switch (connector) {
                    case Connector::Out:
                        EXPECT_NEAR(reach, 1.5, Tolerance);
                        EXPECT_NEAR(middle, 1.5, Tolerance);
                        break;
                    case Connector::In:
                        EXPECT_NEAR(reach, 1.0, Tolerance);
                        EXPECT_NEAR(middle, 0.5, Tolerance);
                        break;
                    case Connector::None:
                        EXPECT_NEAR(reach, 1.0, Tolerance);
                        EXPECT_NEAR(middle, 1.0, Tolerance);
                        break;
                }
            }
        }
    }
    EXPECT_EQ(shapes, 81);
}

// Every pair of shapes that can lie side by side: the tab's points lie on the blank's outline and
// the blank's on the tab's, so the cut leaves neither gap nor overlap.
TEST(PieceOutlineTest, TabsLieExactlyInTheirNeighboursBlanks) {
    std::map<int, std::vector<glm::dvec2>> byPattern;
    std::map<int, PiecePattern> patterns;
    for (const auto& preset : test::LoadShippedPresets()) {
        const auto mesh = test::LoadShippedMesh(preset.Mesh);
        for (int r = 0; r <= preset.Rotation; ++r) {
            byPattern[preset.Pattern.Rotated(r).Index()] = TurnedCutLine(mesh, r);
            patterns[preset.Pattern.Rotated(r).Index()] = preset.Pattern.Rotated(r);
        }
    }
    ASSERT_EQ(byPattern.size(), 81u);
    const struct {
        Side Towards;
        Side Back;
        glm::dvec2 Step;
    } neighbours[] = {{Side::Right, Side::Left, {2, 0}}, {Side::Up, Side::Down, {0, 2}}};
    int pairs = 0;
    double worst = 0.0;
    for (const auto& n : neighbours) {
        for (const auto& [a, aLoop] : byPattern) {
            const Connector mine = patterns[a].Get(n.Towards);
            if (mine == Connector::None) {
                continue;
            }
            for (const auto& [b, bLoop] : byPattern) {
                if (patterns[b].Get(n.Back) != (mine == Connector::In ? Connector::Out : Connector::In)) {
                    continue;
                }
                ++pairs;
                std::vector<glm::dvec2> placed;
                for (const auto& p : bLoop) {
                    placed.push_back(p + n.Step);
                }
                const glm::dvec2 axis = glm::normalize(n.Step);
                for (const auto& p : aLoop) {
                    if (glm::dot(p, axis) >= 0.5) {
                        worst = std::max(worst, test::DistanceToLoop(p, placed));
                    }
                }
                for (const auto& p : placed) {
                    if (glm::dot(p, axis) <= 1.5) {
                        worst = std::max(worst, test::DistanceToLoop(p, aLoop));
                    }
                }
            }
        }
    }
    EXPECT_EQ(pairs, 2 * 54 * 27);
    EXPECT_LT(worst, Tolerance);
}

TEST(PieceOutlineTest, TabHasANeckNarrowerThanItsRoundHead) {
    const auto profile = PieceOutline::TabProfile();
    const auto top = std::max_element(profile.begin(), profile.end(),
                                      [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_NEAR(top->y, PieceOutline::TabHeight, 1e-12);
    EXPECT_NEAR(top->x, 0.0, 1e-12);
    // Left half: from the shoulder the width first shrinks (the neck), then grows (the head).
    double neck = 1e9;
    double head = 0.0;
    bool pastNeck = false;
    for (auto it = profile.begin(); it != top; ++it) {
        const double halfWidth = -it->x;
        if (!pastNeck && halfWidth <= neck) {
            neck = halfWidth;
        } else {
            pastNeck = true;
            head = std::max(head, halfWidth);
        }
    }
    EXPECT_GT(head, neck * 1.4) << "neck " << neck << ", head " << head;
    EXPECT_GT(neck, 0.08) << "a neck that thin would break";
}

TEST(PieceOutlineTest, OutlinesAreSmoothApartFromTheCellCorners) {
    const auto outline = PieceOutline::Build(PiecePattern::FromCode("oioi"));
    int sharpTurns = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::dvec2 d0 = glm::normalize(outline[i] - outline[(i + outline.size() - 1) % outline.size()]);
        const glm::dvec2 d1 = glm::normalize(outline[(i + 1) % outline.size()] - outline[i]);
        const double turn = std::acos(std::clamp(glm::dot(d0, d1), -1.0, 1.0)) * 180.0 / std::numbers::pi;
        if (turn > 65.0) {  // the lean sampling turns up to about 60 degrees a step on curves
            ++sharpTurns;
            EXPECT_NEAR(std::abs(outline[i].x), 1.0, 1e-12);
            EXPECT_NEAR(std::abs(outline[i].y), 1.0, 1e-12);
        }
    }
    EXPECT_EQ(sharpTurns, 4);
}

TEST(PieceOutlineTest, InsetStaysInsideWithoutFolding) {
    for (const char* code : {"oooo", "iiii", "oioi", "nnnn", "ionn"}) {
        const auto outline = PieceOutline::Build(PiecePattern::FromCode(code));
        const auto inset = PieceOutline::Inset(outline, 0.02);
        ASSERT_EQ(inset.size(), outline.size());
        EXPECT_GT(PieceOutline::SignedArea2(inset), 0.0) << code;
        for (std::size_t i = 0; i < inset.size(); ++i) {
            // At least the width inside everywhere; a little more at the miters of inward turns.
            const double distance = test::DistanceToLoop(inset[i], outline);
            EXPECT_GE(distance, 0.02 - 1e-9) << code << " point " << i;
            EXPECT_LE(distance, 0.025) << code << " point " << i;
            // Consecutive inset edges keep the direction of their outline edges (no fold-back).
            const glm::dvec2 e = outline[(i + 1) % outline.size()] - outline[i];
            const glm::dvec2 f = inset[(i + 1) % inset.size()] - inset[i];
            EXPECT_GT(glm::dot(e, f), 0.0) << code << " edge " << i;
        }
    }
}

}  // namespace
}  // namespace tessera::tools
