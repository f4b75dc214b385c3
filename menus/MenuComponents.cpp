#include "menus/MenuComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"

namespace tessera::menus {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<NeedInternetConnectionNotifyer>();
    types.Register<NoConnectionIcon>();
    types.Register<ProgressNotSavedNotice>();
    types.Register<MainScene>();
    types.Register<MainMenuScreen>();
}

}  // namespace tessera::menus
