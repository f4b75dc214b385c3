/*
 * Makes interface component types known to ComponentFactory in a single call, with one
 * registration per type. No component is created here and this code keeps no state of its own.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/FieldList.h"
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

// Each type is passed as a template argument, so a new component needs its header included above
// as well as a line here. There is no guard against repeats: every call runs the whole list again.
void UiComponents::Register() {
    ComponentFactory::Register<RectTransform>();
    ComponentFactory::Register<Canvas>();
    ComponentFactory::Register<GraphicRaycaster>();
    ComponentFactory::Register<CanvasGroup>();
    ComponentFactory::Register<RectMask>();
    ComponentFactory::Register<Image>();
    ComponentFactory::Register<Text>();
    ComponentFactory::Register<Button>();
    ComponentFactory::Register<Slider>();
    ComponentFactory::Register<ScrollView>();
    ComponentFactory::Register<VerticalLayoutGroup>();
    ComponentFactory::Register<HorizontalLayoutGroup>();
    ComponentFactory::Register<GridLayoutGroup>();
    ComponentFactory::Register<LayoutElement>();
    ComponentFactory::Register<ContentSizeFitter>();
}

}  // namespace tessera::engine
