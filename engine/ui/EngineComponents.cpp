#include "engine/ui/EngineComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tessera::engine {

void UiComponents::Register() {
    ComponentTypeRegistry::Register<RectTransform>();
    ComponentTypeRegistry::Register<Canvas>();
    ComponentTypeRegistry::Register<GraphicRaycaster>();
    ComponentTypeRegistry::Register<CanvasGroup>();
    ComponentTypeRegistry::Register<RectMask>();
    ComponentTypeRegistry::Register<Image>();
    ComponentTypeRegistry::Register<Text>();
    ComponentTypeRegistry::Register<Button>();
    ComponentTypeRegistry::Register<Slider>();
    ComponentTypeRegistry::Register<ScrollView>();
    ComponentTypeRegistry::Register<VerticalLayoutGroup>();
    ComponentTypeRegistry::Register<HorizontalLayoutGroup>();
    ComponentTypeRegistry::Register<GridLayoutGroup>();
    ComponentTypeRegistry::Register<LayoutElement>();
    ComponentTypeRegistry::Register<ContentSizeFitter>();
}

}  // namespace tessera::engine
