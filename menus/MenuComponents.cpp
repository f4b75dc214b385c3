#include "menus/MenuComponents.h"

#include "engine/scene/ComponentFactory.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/NoConnectionIcon.h"

namespace tessera::menus {

void RegisterMenuComponents() {
    engine::ComponentFactory::Register<NeedInternetConnectionNotifyer>();
    engine::ComponentFactory::Register<NoConnectionIcon>();
}

}  // namespace tessera::menus
