/*
 * Registers the menus' component types with the registry passed in: the screens, the view models
 * of their entries, the notices and the energy display. It is one flat run of calls that keeps no
 * state of its own; what it registers stays in the caller's registry.
 */
#include "menus/MenuComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/credits/CreditsScreen.h"
#include "menus/energy/EnergyController.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/gallery/GalleryLevelViewModel.h"
#include "menus/gallery/GalleryScreen.h"
#include "menus/gallery/MainGalleryLevel.h"
#include "menus/gallery/MainGalleryScreen.h"
#include "menus/levels/CategoryViewModel.h"
#include "menus/levels/LevelViewModel.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/MainMenuScreen.h"
#include "menus/main/MainScene.h"
#include "menus/main/QuitConfirmScreen.h"
#include "menus/play/LevelPlayScreen.h"
#include "menus/rate/RateScreen.h"
#include "menus/settings/SettingsScreen.h"

namespace tessera::menus {

// Each call names the concrete class, so the header of each class is included above. A new menu
// component that templates are to use needs both its include and its line here, and the call has
// to come before the first template holding it is loaded.
void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<NeedInternetConnectionNotifyer>();
    types.Register<NoConnectionIcon>();
    types.Register<ProgressNotSavedNotice>();
    types.Register<MainScene>();
    types.Register<MainMenuScreen>();
    types.Register<QuitConfirmScreen>();
    types.Register<LevelsScreen>();
    types.Register<CategoryViewModel>();
    types.Register<LevelViewModel>();
    types.Register<LevelPlayScreen>();
    types.Register<NeedEnergyScreen>();
    types.Register<EnergyController>();
    types.Register<SettingsScreen>();
    types.Register<RateScreen>();
    types.Register<MainGalleryScreen>();
    types.Register<MainGalleryLevel>();
    types.Register<GalleryScreen>();
    types.Register<GalleryLevelViewModel>();
    types.Register<CreditsScreen>();
}

}  // namespace tessera::menus
