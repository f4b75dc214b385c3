#include "menus/rate/RateScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace tessera::menus {

void RateScreen::DeclareFields(engine::FieldList<RateScreen>& fields) {
    fields.Add("RateButton", &RateScreen::RateButton)
        .Add("LateButton", &RateScreen::LateButton)
        .Add("CloseButton", &RateScreen::CloseButton);
}

void RateScreen::OnShow() {
    if (_rateService) {
        _rateService->RateShowed();
    }
    // Rating means going to the store page; without one there is nothing to rate on.
    if (RateButton != nullptr) {
        RateButton->Object().SetActive(_storeLinks && _storeLinks->GamePageLink().has_value());
    }
}

void RateScreen::Activated() {
    core::ScreenViewModel::Activated();
    if (RateButton != nullptr) {
        _connections.Connect(RateButton->EventClick, [this] { Rate(); });
    }
    for (engine::Button* closing : {LateButton, CloseButton}) {
        if (closing != nullptr) {
            _connections.Connect(closing->EventClick, [this] { Hide(); });
        }
    }
}

void RateScreen::Deactivated() {
    _connections.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

void RateScreen::Rate() {
    if (_rateService) {
        _rateService->Rated();
    }
    // The links log a page that can't be opened; the player's choice is kept either way.
    if (_storeLinks) {
        _storeLinks->OpenGamePage();
    }
    Hide();
}

bool RateScreen::OnBackPressed() {
    Hide();
    return true;
}

void RateScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<RateScreen>();
    }
}

}  // namespace tessera::menus
