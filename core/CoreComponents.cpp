#include "core/CoreComponents.h"

#include "core/localization/ImageRatioKeeper.h"
#include "core/localization/LocalizeText.h"
#include "core/localization/UiSizer.h"
#include "engine/scene/ComponentTypeRegistry.h"

namespace tessera::core {

void RegisterUiComponents() {
    engine::ComponentTypeRegistry::Register<LocalizeText>();
    engine::ComponentTypeRegistry::Register<UiSizer>();
    engine::ComponentTypeRegistry::Register<ImageRatioKeeper>();
}

}  // namespace tessera::core
