#include "menus/MenuComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"

namespace tessera::menus {

void RegisterMenuComponents() {
    engine::ComponentTypeRegistry::Register<NeedInternetConnectionNotifyer>();
    engine::ComponentTypeRegistry::Register<NoConnectionIcon>();
    engine::ComponentTypeRegistry::Register<MainScene>();
    engine::ComponentTypeRegistry::Register<MainMenuScreen>();
}

}  // namespace tessera::menus
