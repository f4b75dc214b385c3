/*
 * Offers energy for watching a rewarded ad, in an overlay that opens either because energy is
 * short or because the player asked for more. Show picks the label and opens the overlay;
 * Activated fills the texts and connects the buttons, and Deactivated disconnects them. WatchAd
 * runs the ad as a detached task, which credits the energy service and closes the screen if an ad
 * was shown. _watchingAd spans that task and keeps a second one from starting.
 */
#include "menus/energy/NeedEnergyScreen.h"

#include <string>

#include "core/localization/LocalizeFormatText.h"
#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/analytics/Analytics.h"

namespace tessera::menus {

namespace {
// Takes plain scene objects; the template below switches the object a component sits on. Both
// accept null, so a template may leave a part out.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
template <class T>
void SetShown(T* component, bool shown) {
    if (component != nullptr) {
        component->Object().SetActive(shown);
    }
}
}  // namespace

void NeedEnergyScreen::DeclareFields(engine::FieldList<NeedEnergyScreen>& fields) {
    fields.Add("_needEnergyLabel", &NeedEnergyScreen::_needEnergyLabel)
        .Add("_freeEnergyLabel", &NeedEnergyScreen::_freeEnergyLabel)
        .Add("_button", &NeedEnergyScreen::_button)
        .Add("_backButton", &NeedEnergyScreen::_backButton)
        .Add("_buyButton", &NeedEnergyScreen::_buyButton)
        .Add("_priceText", &NeedEnergyScreen::_priceText)
        .Add("_costText", &NeedEnergyScreen::_costText)
        .Add("_rewardText", &NeedEnergyScreen::_rewardText);
}

void NeedEnergyScreen::Created() {
    // No purchases: the buy button and the price it would show are never offered.
    SetShown(_buyButton, false);
    SetShown(_priceText, false);
}

// True means the player lacks the energy to go on, false that they asked for more; exactly one of
// the two labels is switched on.
void NeedEnergyScreen::Show(bool needEnergy) {
    platform::Analytics::LogEvent(needEnergy ? "NeedEnergy" : "AddEnergyClick");
    _needEnergy = needEnergy;
    SetShown(_needEnergyLabel, needEnergy);
    SetShown(_freeEnergyLabel, !needEnergy);
    // Checked after the event is logged and the labels are set, so both have already happened when
    // this throws.
    if (ScreenManager == nullptr) {
        throw engine::MissingObjectError("NeedEnergyScreen::Show(): the screen was not made by a screen manager");
    }
    ScreenManager->ShowOverlay<NeedEnergyScreen>();
}

void NeedEnergyScreen::Activated() {
    core::ScreenViewModel::Activated();
    FillArgumentTexts();
    // Hidden when no ad service is bound, as a press could then do nothing.
    SetShown(_button, _rewardedAdShow != nullptr);
    if (_button != nullptr) {
        // Taken from the flag and not simply set to true: the screen can be closed and reopened
        // while an ad is still running.
        _button->SetInteractable(!_watchingAd);
        _connections.Connect(_button->EventClick, [this] { WatchAd(); });
    }
    if (_backButton != nullptr) {
        _connections.Connect(_backButton->EventClick, [this] { GoBack(); });
    }
    if (_buyButton != nullptr) {
        _connections.Connect(_buyButton->EventClick, [this] { Buy(); });
    }
}

void NeedEnergyScreen::Deactivated() {
    _connections.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

// Runs on each activation, so the cost and the reward are read afresh from the service whenever
// the screen opens.
void NeedEnergyScreen::FillArgumentTexts() {
    if (!_energyService) {
        return;
    }
    if (_costText != nullptr) {
        _costText->SetArguments({std::to_string(_energyService->PlayCost())});
    }
    if (_rewardText != nullptr) {
        _rewardText->SetArguments({std::to_string(_energyService->AdReward())});
    }
}

void NeedEnergyScreen::GoBack() {
    Hide();
}

bool NeedEnergyScreen::OnBackPressed() {
    GoBack();
    return true;
}

void NeedEnergyScreen::Buy() {
    Hide();
}

void NeedEnergyScreen::OnComplete() {
    Hide();
}

void NeedEnergyScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<NeedEnergyScreen>();
    }
}

void NeedEnergyScreen::WatchAd() {
    // The flag guards the start itself, whatever state the button is in.
    if (_watchingAd || !_rewardedAdShow) {
        return;
    }
    WatchAdAsync().Detach();
}

// SetWatchingAd(true) runs before the first wait, so a further press already finds the flag set.
// Every way out clears it again.
engine::Task<> NeedEnergyScreen::WatchAdAsync() {
    SetWatchingAd(true);
    bool shown = false;
    try {
        shown = co_await _rewardedAdShow->ShowRewardedAd();
    } catch (...) {
        // Whatever ended the wait, the button is offered again; the error goes on to be reported.
        SetWatchingAd(false);
        throw;
    }
    SetWatchingAd(false);
    // With no ad shown, the screen stays open, nothing is credited and the button can be pressed
    // again.
    if (shown) {
        if (_energyService) {
            // The reward is credited before the screen closes, so the new energy is in place when
            // the screen beneath is back in view.
            _energyService->WatchAd();
        }
        OnComplete();
    }
}

// Flag and button change together here; Activated brings the button back in line from the flag.
void NeedEnergyScreen::SetWatchingAd(bool watching) {
    _watchingAd = watching;
    if (_button != nullptr) {
        _button->SetInteractable(!watching);
    }
}

}  // namespace tessera::menus
