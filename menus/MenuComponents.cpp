#include "menus/MenuComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/energy/EnergyController.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"
#include "menus/rate/RateScreen.h"
#include "menus/settings/SettingsScreen.h"

namespace tessera::menus {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<NeedInternetConnectionNotifyer>();
    types.Register<NoConnectionIcon>();
    types.Register<ProgressNotSavedNotice>();
    types.Register<MainScene>();
    types.Register<MainMenuScreen>();
    types.Register<NeedEnergyScreen>();
    types.Register<EnergyController>();
    types.Register<SettingsScreen>();
    types.Register<RateScreen>();
}

}  // namespace tessera::menus
