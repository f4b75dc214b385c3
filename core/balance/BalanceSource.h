#pragma once
// One list of a design-data class loaded from a text resource: "Balance/" + the source name, which
// is the list's own name unless a different one is given.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/JsonRecord.h"

namespace tessera::core {

struct BalanceSource {
    std::string PropertyName;
    std::optional<std::string> SourceName;
    // Reads the resource's whole JSON into the list, replacing it.
    std::function<void(const Json&)> Load;

    std::string ResourcePath() const { return "Balance/" + SourceName.value_or(PropertyName); }

    // The file that lists its sources includes JsonCodec.h, which reads the list.
    template <class T>
    static BalanceSource Of(std::string propertyName, std::optional<std::vector<T>>& list,
                            std::optional<std::string> sourceName = std::nullopt) {
        return BalanceSource{std::move(propertyName), std::move(sourceName), [&list](const Json& json) {
                                 std::vector<T> read;
                                 FromJson(json, read);
                                 list = std::move(read);
                             }};
    }
};

}  // namespace tessera::core
