/*
 * Adds the sound player, the gallery voice and the push notification component to the registry the
 * caller passes in, and keeps nothing itself.
 */
#include "services/ServiceComponents.h"

#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldList.h"
#include "services/GirlSound.h"
#include "services/SoundPlayer.h"
#include "services/notifications/PushNotificationService.h"

namespace tessera::services {

void RegisterComponents(engine::ComponentTypeRegistry& types) {
    types.Register<SoundPlayer>();
    types.Register<GirlSound>();
    types.Register<PushNotificationService>();
}

}  // namespace tessera::services
