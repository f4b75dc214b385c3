/*
 * Adds three component types to the engine's component factory in one call, each registered by its
 * type alone.
 */
#include "core/localization/UiComponents.h"

#include "core/localization/ImageRatioKeeper.h"
#include "core/localization/LocalizeText.h"
#include "core/localization/UiSizer.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/FieldList.h"

namespace tessera::core {

void RegisterUiComponents() {
    engine::ComponentFactory::Register<LocalizeText>();
    engine::ComponentFactory::Register<UiSizer>();
    engine::ComponentFactory::Register<ImageRatioKeeper>();
}

}  // namespace tessera::core
