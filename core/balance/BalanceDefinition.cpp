/*
 * Reads and parses each source's resource in turn and stops at the first failure, so lists loaded
 * before it stay filled.
 */
#include "core/balance/BalanceDefinition.h"

#include "core/save/JsonCodec.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"

namespace tessera::core {

const std::vector<LocalizationDef>* BalanceDefinition::Localization() const {
    // Null until the text table has loaded; otherwise it points at the list kept in this object.
    return _localization ? &*_localization : nullptr;
}

void BalanceDefinition::Load() {
    std::vector<BalanceSource> sources = Sources();
    sources.push_back(BalanceSource::Of("Localization", _localization));
    for (const BalanceSource& source : sources) {
        const std::string path = source.ResourcePath();
        const auto text = engine::Resources::TryLoadText(path);
        if (!text) {
            throw engine::AssetNotFoundError("Can't load asset" + path);
        }
        try {
            source.Load(ParseJson(*text));
        } catch (const JsonReadError& error) {
            // Puts the resource in front of the place inside its JSON, as in "Balance/Levels" and
            // then the inner path.
            throw JsonReadError(error.Path().empty() ? path : path + " " + error.Path(), error.Reason());
        }
    }
}

}  // namespace tessera::core
