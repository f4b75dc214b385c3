/*
 * Hands the engine's component types to a registry, one Register call per type, covering
 * rendering, colliders, interface widgets, layout and audio. It keeps no state of its own:
 * whatever is registered lives in the registry the caller passes in.
 */
#include "engine/ui/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/ComponentTypeRegistry.h"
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
#include "engine/ui/Toggle.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Styled.h"
#include "engine/ui/Text.h"

namespace tessera::engine {

// Each type is a template argument, so its declaration has to be visible through the includes
// above. A new engine component therefore needs both its header there and a line here; the list is
// written by hand and nothing in this function adds a type by itself.
void RegisterComponents(ComponentTypeRegistry& types) {
    types.Register<MeshRenderer>();
    types.Register<SceneCamera>();
    types.Register<BoxCollider>();
    types.Register<MeshCollider>();
    types.Register<RectTransform>();
    types.Register<Canvas>();
    types.Register<GraphicRaycaster>();
    types.Register<CanvasGroup>();
    types.Register<RectMask>();
    types.Register<Image>();
    types.Register<Text>();
    types.Register<Button>();
    types.Register<Slider>();
    types.Register<Toggle>();
    types.Register<ScrollView>();
    types.Register<Spinner>();
    types.Register<Styled>();
    types.Register<VerticalLayoutGroup>();
    types.Register<HorizontalLayoutGroup>();
    types.Register<GridLayoutGroup>();
    types.Register<LayoutElement>();
    types.Register<ContentSizeFitter>();
    types.Register<AudioSource>();
}

}  // namespace tessera::engine
