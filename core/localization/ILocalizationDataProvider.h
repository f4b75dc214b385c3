#pragma once
// Where the text table comes from: the design data implements it and is registered under it.
#include <vector>

#include "core/balance/LocalizationDef.h"

namespace tessera::core {

class ILocalizationDataProvider {
public:
    virtual ~ILocalizationDataProvider() = default;
    // The texts in resource order; null until the design data is loaded.
    virtual const std::vector<LocalizationDef>* Localization() const = 0;
};

}  // namespace tessera::core
