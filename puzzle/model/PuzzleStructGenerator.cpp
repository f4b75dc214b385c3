#include "puzzle/model/PuzzleStructGenerator.h"

#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Random.h"
#include "puzzle/model/Orientation2DUtils.h"
#include "puzzle/model/PuzzleConnectionUtils.h"

namespace tessera::puzzle {

namespace {

constexpr Orientation2D Sides[] = {Orientation2D::Up, Orientation2D::Left, Orientation2D::Down,
                                   Orientation2D::Right};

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
            for (const Orientation2D side : Sides) {
                const engine::Vector2Int neighbour = cell + Orientation2DUtils::Shift(side);
                PuzzleConnector connector;
                if (IsOutOfRange(neighbour, size)) {
                    connector = PuzzleConnector::None;
                } else if (const auto& done = items[static_cast<std::size_t>(GetLineIndex(neighbour, size))];
                           done.Generate) {
                    connector =
                        PuzzleConnectionUtils::Flip(done.Connectors.Get(Orientation2DUtils::Flip(side)));
                } else {
                    connector = static_cast<PuzzleConnector>(engine::Random::Range(0, 2));
                }
                item.Connectors.Set(side, connector);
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
