#pragma once
// The prompt that asks the player to rate the game. Being shown uses up this run's one offer;
// rating records that the player rated (the prompt is never offered again), opens the game's page
// in the store and closes. Later and close just close it.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/EventConnections.h"
#include "engine/scene/FieldListFwd.h"
#include "platform/links/IStoreLinks.h"
#include "services/RateService.h"

namespace tessera::engine {
class Button;
}

namespace tessera::menus {

class RateScreen : public core::ScreenViewModel, public core::IShowable {
    TESSERA_INJECT_MEMBERS(RateScreen, core::ScreenViewModel, _rateService, _storeLinks)

public:
    static void DeclareFields(engine::FieldList<RateScreen>& fields);

    engine::Button* RateButton = nullptr;
    engine::Button* LateButton = nullptr;
    engine::Button* CloseButton = nullptr;

    void OnShow() override;
    void Rate();
    void Hide();
    // Back closes the prompt, as later does.
    bool OnBackPressed() override;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    core::Inject<services::RateService> _rateService;
    core::Inject<platform::IStoreLinks> _storeLinks;
    engine::EventConnections _connections;
};

}  // namespace tessera::menus
