#pragma once
// The board camera's raycaster: finds the pieces under the pointer through a grid over the board's
// cells instead of testing every piece. Each piece on the board stands in the grid cell of its
// centre (in the piece container's space, one grid cell per board cell); a piece reaches less than
// one cell beyond its own, tabs and any turn included, so the pieces under a point are among those
// of the 3 x 3 grid cells around it, and only those are tested against their exact outline.
// The grid follows the pieces by itself: once a frame it re-files the pieces whose place, parent or
// collider changed since (a comparison per piece, no ray test), so no caller has to report moves.
// Hits come nearest first, as the engine's collider raycaster gives them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/input/Ray.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {
class Camera;
class Transform;
}  // namespace tessera::engine

namespace tessera::puzzle {

class PuzzleCollection;
class PuzzleItemViewModel;

class PieceGridRaycaster : public engine::IRaycaster {
public:
    // cellSize: the board's cell pitch in the container's units (pieces reach at most 3/4 of it
    // beyond their centre).
    PieceGridRaycaster(const engine::Camera& camera, const PuzzleCollection& pieces, engine::Vector2 cellSize);

    int Priority() const override { return 0; }
    void Raycast(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>& results) override;

    // Brings the grid up to date with the pieces now (Raycast does it once a frame by itself).
    void Refresh();
    // How many pieces the last raycast tested against their outline, for the benchmarks.
    int LastCandidates() const { return _lastCandidates; }

private:
    struct Filed {
        PuzzleItemViewModel* Piece = nullptr;
        std::int64_t Cell = 0;
        engine::Vector2 Position{0.0f};
        const engine::Transform* Parent = nullptr;
        bool OnBoard = false;
    };
    struct Hit {
        PuzzleItemViewModel* Piece;
        float Distance;
    };

    std::int64_t CellOf(engine::Vector2 local) const;
    static std::int64_t Key(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
    bool IsOnBoard(const PuzzleItemViewModel& piece) const;
    void File(Filed& filed);
    void Unfile(const Filed& filed);

    const engine::Camera& _camera;
    const PuzzleCollection& _pieces;
    engine::Vector2 _cellSize;
    // Grid cell -> the pieces whose centre lies in it.
    std::unordered_map<std::int64_t, std::vector<PuzzleItemViewModel*>> _cells;
    std::vector<Filed> _filed;  // parallel to the collection, rebuilt when it changes
    const engine::Transform* _container = nullptr;
    std::uint64_t _refreshedFrame = 0;
    std::vector<Hit> _hits;
    int _lastCandidates = 0;
};

}  // namespace tessera::puzzle
