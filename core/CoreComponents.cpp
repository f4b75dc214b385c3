/*
 * Enters the localization, sizing and mesh colour components into the registry the caller passes
 * in, one Register call per type; a further component needs its own call and its header included
 * above.
 */
#include "core/CoreComponents.h"

#include "core/localization/ImageRatioKeeper.h"
#include "core/localization/LocalizeFormatText.h"
#include "core/localization/LocalizeText.h"
#include "core/localization/UiSizer.h"
#include "core/utils/MeshColorChanger.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"

namespace tessera::core {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<LocalizeText>();
    types.Register<LocalizeFormatText>();
    types.Register<UiSizer>();
    types.Register<ImageRatioKeeper>();
    types.Register<MeshColorChanger>();
}

}  // namespace tessera::core
