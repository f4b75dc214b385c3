#pragma once
// The base of design-data classes: loads each declared list from its text resource, the derived
// class's lists first, then the text table. A missing resource stops the load with
// "Can't load asset" + path; a resource that is not a list of its element type stops it too.
#include <optional>
#include <vector>

#include "core/balance/BalanceSource.h"
#include "core/balance/LocalizationDef.h"
#include "core/di/IInitializable.h"
#include "core/localization/ILocalizationDataProvider.h"

namespace tessera::core {

class BalanceDefinition : public ILocalizationDataProvider, public IInitializable {
public:
    void Initialize() override { Load(); }
    void Load();

    const std::vector<LocalizationDef>* Localization() const override;

protected:
    // The derived class's own lists, in the order they load.
    virtual std::vector<BalanceSource> Sources() { return {}; }

private:
    std::optional<std::vector<LocalizationDef>> _localization;
};

}  // namespace tessera::core
