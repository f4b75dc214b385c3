#pragma once
// The saved progress of one level (owned by the level-state service).
#include <optional>
#include <string>
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct LevelState {
    std::optional<std::string> Id;  // the level's design-data id
    bool Lock = false;
    bool Passed = false;
};

template <>
struct JsonRecord<LevelState> {
    static constexpr auto Fields() {
        return std::make_tuple(JsonField("Id", &LevelState::Id), JsonField("Lock", &LevelState::Lock),
                               JsonField("Passed", &LevelState::Passed));
    }
};

}  // namespace tessera::core
