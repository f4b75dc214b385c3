#include "menus/MenuComponents.h"

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/FieldList.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"

namespace tessera::menus {

void RegisterMenuComponents() {
    engine::ComponentFactory::Register<NeedInternetConnectionNotifyer>();
    engine::ComponentFactory::Register<NoConnectionIcon>();
    engine::ComponentFactory::Register<MainScene>();
    engine::ComponentFactory::Register<MainMenuScreen>();
}

}  // namespace tessera::menus
