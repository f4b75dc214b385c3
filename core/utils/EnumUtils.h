#pragma once
// Every value of an enumeration and their names, in ascending order of the underlying value, as
// lists. The values and names are the enumeration's one description (TESSERA_DESCRIBE_ENUM beside
// it, engine/runtime/EnumDescription.h); GetValues of an enumeration without one does not compile.
#include <string>
#include <vector>

#include "engine/runtime/EnumDescription.h"

namespace tessera::core {

class EnumUtils {
public:
    template <engine::DescribedEnum T>
    static std::vector<T> GetValues() {
        constexpr auto entries = engine::EnumDescription<T>::Entries();
        std::vector<T> values;
        values.reserve(entries.size());
        for (const auto& entry : entries) {
            values.push_back(entry.Value);
        }
        return values;
    }

    template <engine::DescribedEnum T>
    static std::vector<std::string> GetNamesValues() {
        constexpr auto entries = engine::EnumDescription<T>::Entries();
        std::vector<std::string> names;
        names.reserve(entries.size());
        for (const auto& entry : entries) {
            names.emplace_back(entry.Name);
        }
        return names;
    }
};

}  // namespace tessera::core
