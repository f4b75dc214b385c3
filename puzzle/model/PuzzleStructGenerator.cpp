#include "puzzle/model/PuzzleStructGenerator.h"

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Random.h"

namespace tessera::puzzle {

namespace {

// The sides in visiting order (Up, Left, Down, Right), with the grid step of each (as
// Orientation2DUtils::Shift gives it), kept here as a table because this loop runs for every side of every
// cell.
constexpr engine::Vector2Int Steps[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

// The opposite side, as Orientation2DUtils::Flip: Up <-> Down, Left <-> Right.
constexpr int Opposite(int side) {
    return (side + 2) & 3;
}

// A connector by side value, for the hot loop (the fields in side order, without range checks: the
// sides come from the table above).
PuzzleConnector& On(PuzzleItemConnectors& connectors, int side) {
    PuzzleConnector* fields[] = {&connectors.Up, &connectors.Left, &connectors.Down, &connectors.Right};
    return *fields[side];
}
PuzzleConnector On(const PuzzleItemConnectors& connectors, int side) {
    return On(const_cast<PuzzleItemConnectors&>(connectors), side);
}

}  // namespace

PuzzleStruct PuzzleStructGenerator::Generate(engine::Vector2Int size) const {
    if (size.x < 0 || size.y < 0) {
        throw engine::ArgumentOutOfRangeError("size", std::to_string(size.x) + ", " + std::to_string(size.y),
                                              "A puzzle cannot have a negative number of columns or rows.");
    }
    if (_puzzleItemService == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleStructGenerator::Generate(): no PuzzleItemService was injected");
    }
    std::vector<PuzzleGeneratorItem> items(static_cast<std::size_t>(size.x) *
                                           static_cast<std::size_t>(size.y));
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const engine::Vector2Int cell{x, y};
            PuzzleGeneratorItem item = items[static_cast<std::size_t>(GetLineIndex(cell, size))];
            for (int side = 0; side < 4; ++side) {
                const engine::Vector2Int neighbour = cell + Steps[side];
                PuzzleConnector connector;
                if (IsOutOfRange(neighbour, size)) {
                    connector = PuzzleConnector::None;
                } else if (const auto& done = items[static_cast<std::size_t>(GetLineIndex(neighbour, size))];
                           done.Generate) {
                    // A finished neighbour inside the grid holds In or Out on the shared side,
                    // never None, so the complement always exists.
                    connector = On(done.Connectors, Opposite(side)) == PuzzleConnector::In
                                    ? PuzzleConnector::Out
                                    : PuzzleConnector::In;
                } else {
                    connector = static_cast<PuzzleConnector>(engine::Random::Range(0, 2));
                }
                On(item.Connectors, side) = connector;
            }
            item.Generate = true;
            items[static_cast<std::size_t>(GetLineIndex(cell, size))] = item;
        }
    }
    PuzzleStruct result;
    result.Size = size;
    result.ItemPresets = ToStructItem(items, size, *_puzzleItemService);
    return result;
}

std::vector<PuzzleStructItem> PuzzleStructGenerator::ToStructItem(
    const std::vector<PuzzleGeneratorItem>& items, engine::Vector2Int size,
    const PuzzleItemService& puzzleItemService) {
    std::vector<PuzzleStructItem> list;
    list.reserve(items.size());
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const engine::Vector2Int cell{x, y};
            const PuzzleItemType& type = puzzleItemService.GetItemTypeByConnection(
                items[static_cast<std::size_t>(GetLineIndex(cell, size))].Connectors);
            list.push_back(PuzzleStructItem{type.Key(), cell});
        }
    }
    return list;
}

}  // namespace tessera::puzzle
