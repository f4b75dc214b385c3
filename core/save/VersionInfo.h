#pragma once
// The format version of the saved puzzles.
#include <cstdint>
#include <tuple>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct VersionInfo {
    std::uint32_t Version = 0;
};

template <>
struct JsonRecord<VersionInfo> {
    static constexpr auto Fields() { return std::make_tuple(JsonField("Version", &VersionInfo::Version)); }
};

}  // namespace tessera::core
