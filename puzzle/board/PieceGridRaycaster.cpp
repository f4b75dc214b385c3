/*
 * Answers pointer raycasts for the board from a hash grid of pieces. The first raycast of a frame
 * calls Refresh, which compares each piece with its stored filing and moves the changed ones
 * between bins; Raycast then tests the bins around the pointer and appends the sorted hits. The
 * filing list runs parallel to the collection and remembers the bin each piece was put in, so bins
 * and list must change together, through File and Unfile.
 */
#include "puzzle/board/PieceGridRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/input/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "puzzle/board/PuzzleCollection.h"

namespace tessera::puzzle {

using engine::Vector2;
using engine::Vector3;

// The lower limit of 0.01 keeps CellOf and Raycast from dividing by zero when a board gives an
// empty cell size.
PieceGridRaycaster::PieceGridRaycaster(const engine::Camera& camera, const PuzzleCollection& pieces,
                                       Vector2 cellSize)
    : _camera(camera), _pieces(pieces), _cellSize(glm::max(cellSize, Vector2(0.01f))) {}

// Rounds down rather than towards zero, so cells left of or below the origin stay distinct: with a
// pitch of 1, -0.5 falls in cell -1 and 0.5 in cell 0, where a plain cast would put both in 0.
std::int64_t PieceGridRaycaster::CellOf(Vector2 local) const {
    const auto x = static_cast<std::int64_t>(std::floor(local.x / _cellSize.x));
    const auto y = static_cast<std::int64_t>(std::floor(local.y / _cellSize.y));
    return Key(x, y);
}

bool PieceGridRaycaster::IsOnBoard(const PuzzleItemViewModel& piece) const {
    const engine::MeshCollider* collider = piece.Collider();
    return collider != nullptr && collider->IsActiveAndEnabled() && !piece.InBuffer &&
           piece.GetTransform().Parent() == _container;
}

// A piece off the board is noted too, but gets no bin; the note lets the next Refresh see when it
// comes back.
void PieceGridRaycaster::File(Filed& filed) {
    const engine::Transform& transform = filed.Piece->GetTransform();
    filed.Position = Vector2(transform.LocalPosition());
    filed.Parent = transform.Parent();
    filed.OnBoard = IsOnBoard(*filed.Piece);
    if (filed.OnBoard) {
        filed.Cell = CellOf(filed.Position);
        _cells[filed.Cell].push_back(filed.Piece);
    }
}

// Works from the stored cell and compares the pointer without following it, because the piece may
// have moved since or have left the collection.
void PieceGridRaycaster::Unfile(const Filed& filed) {
    if (!filed.OnBoard) {
        return;
    }
    auto found = _cells.find(filed.Cell);
    if (found == _cells.end()) {
        return;
    }
    std::vector<PuzzleItemViewModel*>& bin = found->second;
    // The order inside a bin carries no meaning, so the last entry fills the gap instead of
    // shifting the rest.
    if (auto at = std::find(bin.begin(), bin.end(), filed.Piece); at != bin.end()) {
        *at = bin.back();
        bin.pop_back();
    }
}

void PieceGridRaycaster::Refresh() {
    // Must come before the loop: IsOnBoard compares each piece's parent with this container.
    _container = _pieces.Root();
    const auto count = static_cast<std::size_t>(_pieces.Count());
    // Entries past the new count leave their bins before the resize drops the only note of where
    // they were filed.
    for (std::size_t i = count; i < _filed.size(); ++i) {
        Unfile(_filed[i]);
    }
    _filed.resize(count);
    std::size_t i = 0;
    for (PuzzleItemViewModel* piece : _pieces) {
        Filed& filed = _filed[i++];
        const engine::Transform& transform = piece->GetTransform();
        // Only what decides the grid cell is compared: a piece's depth or turn changes nothing.
        if (filed.Piece == piece && filed.Parent == transform.Parent() &&
            filed.Position == Vector2(transform.LocalPosition()) && filed.OnBoard == IsOnBoard(*piece)) {
            continue;
        }
        if (filed.Piece != nullptr) {
            // After a reorder a piece may briefly stand in a bin twice, filed at its new index
            // before its old one is reached; Unfile takes out a single entry, so the count comes
            // right by the end of the pass.
            Unfile(filed);
        }
        filed.Piece = piece;
        File(filed);
    }
}

void PieceGridRaycaster::Raycast(const engine::PointerEventData& eventData,
                                 std::vector<engine::RaycastResult>& results) {
    _lastCandidates = 0;
    if (!_camera.Enabled || _pieces.Root() == nullptr) {
        return;
    }
    const engine::RectInt pixels = _camera.PixelRect();
    const Vector2 point = eventData.Position;
    if (point.x < static_cast<float>(pixels.X) || point.x >= static_cast<float>(pixels.XMax()) ||
        point.y < static_cast<float>(pixels.Y) || point.y >= static_cast<float>(pixels.YMax())) {
        return;
    }
    // Counted from 1, so that frame 0 differs from the initial _refreshedFrame of 0 and still
    // fills the grid.
    const auto frame = static_cast<std::uint64_t>(engine::Time::FrameCount()) + 1;
    if (frame != _refreshedFrame || _container != _pieces.Root()) {
        Refresh();
        _refreshedFrame = frame;
    }
    const Vector3 origin = _camera.ScreenToWorldPoint({point.x, point.y, _camera.NearClipPlane});
    const engine::Ray ray{origin, _camera.Rotation * Vector3(0.0f, 0.0f, 1.0f)};
    const float range = _camera.FarClipPlane - _camera.NearClipPlane;
    // The camera looks straight at the board, so the ray crosses the container's plane at one
    // point whatever the depth.
    const Vector2 local(_container->InverseTransformPoint(origin));
    const auto centreX = static_cast<std::int64_t>(std::floor(local.x / _cellSize.x));
    const auto centreY = static_cast<std::int64_t>(std::floor(local.y / _cellSize.y));
    _hits.clear();
    // With a pitch of 1, a pointer at x 2.1 lies in cell 2; a piece centred at 1.5 can reach 2.25
    // and is found through cell 1.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            auto found = _cells.find(Key(centreX + dx, centreY + dy));
            if (found == _cells.end()) {
                continue;
            }
            for (PuzzleItemViewModel* piece : found->second) {
                if (!_camera.DrawsLayer(piece->Object().Layer())) {
                    continue;
                }
                ++_lastCandidates;
                if (const auto distance = piece->Collider()->Raycast(ray, range)) {
                    _hits.push_back({piece, *distance});
                }
            }
        }
    }
    std::stable_sort(_hits.begin(), _hits.end(), [](const Hit& a, const Hit& b) { return a.Distance < b.Distance; });
    for (const Hit& hit : _hits) {
        engine::RaycastResult result;
        result.Object = &hit.Piece->Object();
        result.EventCamera = &_camera;
        // The ray starts on the near plane, so its distance is added back: a near plane at 0.3 and
        // a hit at 9.7 give 10 from the camera.
        result.Distance = _camera.NearClipPlane + hit.Distance;
        result.WorldPosition = ray.GetPoint(hit.Distance);
        results.push_back(result);
    }
}

}  // namespace tessera::puzzle
