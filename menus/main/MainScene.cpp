/*
 * Points the scene's default screen at the view type of MainMenuScreen during construction.
 */
#include "menus/main/MainScene.h"

#include "core/views/ViewType.h"
#include "engine/scene/FieldList.h"
#include "menus/main/MainMenuScreen.h"

namespace tessera::menus {

MainScene::MainScene() {
    DefaultScreenType = &core::ViewType::Of<MainMenuScreen>();
}

}  // namespace tessera::menus
