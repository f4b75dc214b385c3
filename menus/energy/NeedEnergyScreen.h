#pragma once
// The overlay about energy, in two forms: need-energy, when a new puzzle could not be paid for,
// and add-energy, from the levels screen's energy button. Both offer a rewarded video for energy;
// it is offered only when the game has a way to show one. The game sells nothing, so the buy
// button and its price stay hidden.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/EventConnections.h"
#include "engine/runtime/Task.h"
#include "engine/scene/FieldListFwd.h"
#include "menus/energy/IRewardedAdShow.h"
#include "services/EnergyService.h"

namespace tessera::engine {
class Button;
class SceneObject;
class Text;
}  // namespace tessera::engine

namespace tessera::core {
class LocalizeFormatText;
}

namespace tessera::menus {

class NeedEnergyScreen : public core::ScreenViewModel {
    TESSERA_INJECT_MEMBERS(NeedEnergyScreen, core::ScreenViewModel, _energyService, _rewardedAdShow)

public:
    static void DeclareFields(engine::FieldList<NeedEnergyScreen>& fields);

    using core::ScreenViewModel::Show;
    // Logs "NeedEnergy" or "AddEnergyClick", shows the heading of that form and shows the screen
    // as an overlay of its manager.
    void Show(bool needEnergy);

    void GoBack();
    // Back closes the screen, as its close button does.
    bool OnBackPressed() override;
    // Closes the screen: there is nothing to buy.
    void Buy();
    // Shows a rewarded video; once one was shown, the energy service gets its reward and the
    // screen closes. A second tap while the video is on its way does nothing.
    void WatchAd();
    void OnComplete();

    bool NeedEnergyForm() const { return _needEnergy; }
    bool WatchingAd() const { return _watchingAd; }

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;

private:
    engine::Task<> WatchAdAsync();
    void SetWatchingAd(bool watching);
    void Hide();
    void FillArgumentTexts();

    core::Inject<services::EnergyService> _energyService;
    core::Inject<IRewardedAdShow> _rewardedAdShow;
    engine::SceneObject* _needEnergyLabel = nullptr;
    engine::SceneObject* _freeEnergyLabel = nullptr;
    engine::Button* _button = nullptr;
    engine::Button* _backButton = nullptr;
    engine::Button* _buyButton = nullptr;
    engine::Text* _priceText = nullptr;
    // What a new puzzle costs (in the need-energy form) and what the video gives.
    core::LocalizeFormatText* _costText = nullptr;
    core::LocalizeFormatText* _rewardText = nullptr;

    engine::EventConnections _connections;
    bool _needEnergy = false;
    bool _watchingAd = false;
};

}  // namespace tessera::menus
