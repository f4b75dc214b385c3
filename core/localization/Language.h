#pragma once
// The languages the game's texts come in. The number is what the "Language" preference stores.
#include <cstdint>

namespace tessera::core {

enum class Language : std::int32_t {
    Undefine = 0,
    English = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    ChineseSimplified = 6,
    Russian = 7,
    Japanese = 8,
    Polish = 9,
    Turkish = 10,
};

}  // namespace tessera::core
