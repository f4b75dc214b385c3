#pragma once
// The screens of one scene: each made once, on first use, from its template under the main canvas,
// and shown as a navigation stack: a default screen, the current screen with a back stack of the
// screens shown before it (never the default one), and overlays above the current one. While its
// scene is hidden the manager remembers which screens are up and shows exactly those again with
// the scene. Main thread only.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "core/scenes/ScreenViewModel.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/ViewType.h"

namespace tessera::core {

class ScreenManager {
    TESSERA_INJECT_MEMBERS(ScreenManager, void, _sceneObjectManager, _uiService)

public:
    static constexpr const char* ScreenResourcePath = "Blueprints/Screens/";

    // Fills itself from the kernel, then makes the default screen the current and only up screen
    // (not activated: the manager is not shown yet).
    explicit ScreenManager(const ViewType& defaultScreen);
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Makes a screen the current one; the previous current screen goes on the back stack unless it
    // is the default screen. Overlays that were up are hidden and forgotten.
    template <class T>
    T& ShowAtTop() {
        return Cast<T>(ShowAtTop(ViewType::Of<T>()));
    }
    ScreenViewModel& ShowAtTop(const ViewType& type);
    ScreenViewModel& ShowAtTop(ScreenViewModel& screen);

    // Returns to the previous screen (the default one when the back stack is empty); false, and
    // nothing changes, when the default screen is current.
    bool GoBack();

    // Shows a screen above the current one, last among the canvas's children; it joins the up
    // screens again even when it is already there.
    template <class T>
    T& ShowOverlay() {
        return Cast<T>(ShowOverlay(ViewType::Of<T>()));
    }
    ScreenViewModel& ShowOverlay(const ViewType& type);

    // Takes every occurrence of the screen out of the up screens and hides it once.
    template <class T>
    T& HideOverlay() {
        return Cast<T>(HideOverlay(ViewType::Of<T>()));
    }
    ScreenViewModel& HideOverlay(const ViewType& type);

    // Gets or makes a screen without showing it.
    template <class T>
    T& GetScreen() {
        return Cast<T>(GetScreen(ViewType::Of<T>()));
    }
    ScreenViewModel& GetScreen(const ViewType& type);

    // Called by the owning scene.
    void OnShow();
    void OnHide();

    // Offers the back key to the up screens, topmost first, until one acts; false when none did
    // or the manager is not shown. The running input's back key arrives here by itself.
    bool HandleBack();

    static std::string TemplatePathOf(const ViewType& type);

    // What the manager shows, for its scene and for tests.
    ScreenViewModel* CurrentScreen() const { return _currentScreen; }
    ScreenViewModel& DefaultScreen() const { return *_defaultScreen; }
    const std::vector<ScreenViewModel*>& TopScreens() const { return _topScreens; }
    const std::vector<ScreenViewModel*>& ScreenStack() const { return _screenStack; }
    bool Showed() const { return _showed; }

private:
    template <class T>
    static T& Cast(ScreenViewModel& screen) {
        if constexpr (std::is_same_v<T, ScreenViewModel>) {
            return screen;
        } else {
            auto* typed = dynamic_cast<T*>(&screen);
            if (typed == nullptr) {
                ThrowWrongClass(screen, ViewType::Of<T>());
            }
            return *typed;
        }
    }
    [[noreturn]] static void ThrowWrongClass(const ScreenViewModel& screen, const ViewType& requested);

    ScreenViewModel& CreateScreen(const ViewType& type);
    void ReplaceTopScreens(ScreenViewModel& screen);
    static void ShowScreen(ScreenViewModel& screen);
    static void HideScreen(ScreenViewModel& screen);

    Inject<SceneObjectManager> _sceneObjectManager;
    Inject<UiService> _uiService;
    std::unordered_map<std::type_index, ScreenViewModel*> _screens;
    std::vector<ScreenViewModel*> _screenStack;  // the back is the top
    ScreenViewModel* _defaultScreen = nullptr;
    ScreenViewModel* _currentScreen = nullptr;
    std::vector<ScreenViewModel*> _topScreens;
    bool _showed = false;
    // The input's handler holds this, so a manager gone before the input is never called.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tessera::core
