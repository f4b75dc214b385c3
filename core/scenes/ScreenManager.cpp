/*
 * Keeps the screens of one scene: each is made on first request and reused, and a list holds those
 * now up, the main screen first and overlays after it. A stack remembers earlier main screens for
 * going back. While the scene is hidden, replacing the main screen changes only the list, and
 * OnShow() later brings up what it holds.
 */
#include "core/scenes/ScreenManager.h"

#include <algorithm>

#include "core/scenes/IHidable.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/TemplatePath.h"
#include "core/views/ViewFill.h"
#include "engine/input/Input.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace tessera::core {

ScreenManager::ScreenManager(const ViewType& defaultScreen) {
    // Must come first: making the default screen needs the injected UI service and object manager.
    KernelContainer("ScreenManager").ResolveAll(*this);
    _defaultScreen = &GetScreen(defaultScreen);
    ShowAtTop(*_defaultScreen);
    if (engine::Input::HasCurrent()) {
        // The handler can outlive this manager, so it holds a weak pointer and touches the manager
        // only while _alive still exists.
        std::weak_ptr<bool> alive = _alive;
        engine::Input::Current().EventBackPressed.Add([this, alive] {
            if (!alive.expired()) {
                HandleBack();
            }
        });
    }
}

bool ScreenManager::HandleBack() {
    if (!_showed) {
        return false;
    }
    // A screen may hide itself or show another while it acts; the list is taken first.
    const std::vector<ScreenViewModel*> up = _topScreens;
    // Goes from the topmost down and stops at the first screen that handles the press: with an
    // overlay over a main screen, the main screen is asked only if the overlay declines.
    for (auto it = up.rbegin(); it != up.rend(); ++it) {
        if ((*it)->OnBackPressed()) {
            return true;
        }
    }
    return false;
}

std::string ScreenManager::TemplatePathOf(const ViewType& type) {
    return TemplatePath(ScreenResourcePath, type.ShortName(), "Screen");
}

void ScreenManager::ThrowWrongClass(const ScreenViewModel& screen, const ViewType& requested) {
    throw engine::InvalidConversionError("Unable to cast object of type '" + screen.ClassName() +
                                         "' to type '" + requested.FullName() + "'.");
}

ScreenViewModel& ScreenManager::GetScreen(const ViewType& type) {
    if (auto it = _screens.find(type.Index()); it != _screens.end()) {
        return *it->second;
    }
    return CreateScreen(type);
}

ScreenViewModel& ScreenManager::CreateScreen(const ViewType& type) {
    if (!_uiService || _uiService->MainCanvas() == nullptr) {
        throw engine::MissingObjectError(
            "ScreenManager: screens are made under the main canvas, and there is none");
    }
    engine::SceneObject& copy =
        _sceneObjectManager->Instantiate(TemplatePathOf(type), &_uiService->MainCanvas()->GetTransform());
    engine::Component* found = type.FindOn(copy);
    auto* screen = dynamic_cast<ScreenViewModel*>(found);
    if (screen == nullptr) {
        // The copy is no screen of this manager; keep it out of sight rather than half-working.
        copy.SetActive(false);
        throw engine::InvalidConversionError(
            found == nullptr
                ? "The template " + TemplatePathOf(type) + " has no " + type.FullName() + " on its root"
                : type.FullName() + " is not a tessera::core::ScreenViewModel");
    }
    DiContainer& container = KernelContainer("ScreenManager");
    type.Fill(container, *screen);
    if (auto* initializable = dynamic_cast<IInitializable*>(screen)) {
        initializable->Initialize();
    }
    // Set after Initialize, so a screen's Initialize must not count on this pointer.
    screen->ScreenManager = this;
    // Entered last, so a screen that failed to initialize is not handed out later.
    _screens.emplace(type.Index(), screen);
    return *screen;
}

void ScreenManager::ShowScreen(ScreenViewModel& screen) {
    if (auto* showable = dynamic_cast<IShowable*>(&screen)) {
        // Runs before activation so the contents are fresh when the screen appears; hiding goes
        // the other way round.
        showable->OnShow();
    }
    screen.Object().SetActive(true);
}

void ScreenManager::HideScreen(ScreenViewModel& screen) {
    screen.Object().SetActive(false);
    if (auto* hidable = dynamic_cast<IHidable*>(&screen)) {
        hidable->OnHide();
    }
}

void ScreenManager::ReplaceTopScreens(ScreenViewModel& screen) {
    if (_showed) {
        // Iterates over a copy, since a screen's OnHide may change the list and invalidate its
        // iterators.
        const std::vector<ScreenViewModel*> up = _topScreens;
        for (ScreenViewModel* each : up) {
            HideScreen(*each);
        }
    }
    // The screen is up before it is shown, so that an overlay its showing brings up lies above it.
    _topScreens.clear();
    _topScreens.push_back(&screen);
    _currentScreen = &screen;
    if (_showed) {
        ShowScreen(screen);
    }
}

ScreenViewModel& ScreenManager::ShowAtTop(const ViewType& type) {
    return ShowAtTop(GetScreen(type));
}

ScreenViewModel& ScreenManager::ShowAtTop(ScreenViewModel& screen) {
    // The default screen is not stacked, because GoBack() falls back to it once the stack is
    // empty. From default D, showing A and then B leaves the stack as [A]; going back gives A,
    // then D, then false.
    if (_currentScreen != nullptr && _currentScreen != _defaultScreen) {
        _screenStack.push_back(_currentScreen);
    }
    ReplaceTopScreens(screen);
    return screen;
}

bool ScreenManager::GoBack() {
    if (_currentScreen == _defaultScreen) {
        return false;
    }
    ScreenViewModel* previous = _defaultScreen;
    if (!_screenStack.empty()) {
        previous = _screenStack.back();
        _screenStack.pop_back();
    }
    // Goes past ShowAtTop(), which would stack the screen being left and make going back circle
    // between two screens.
    ReplaceTopScreens(*previous);
    return true;
}

// Leaves the current screen and the back stack alone, so an overlay is no step for GoBack(); the
// next change of main screen hides it with the rest.
ScreenViewModel& ScreenManager::ShowOverlay(const ViewType& type) {
    ScreenViewModel& screen = GetScreen(type);
    ShowScreen(screen);
    // Last among its siblings means drawn over the other screens of the canvas.
    screen.GetTransform().SetAsLastSibling();
    _topScreens.push_back(&screen);
    return screen;
}

ScreenViewModel& ScreenManager::HideOverlay(const ViewType& type) {
    ScreenViewModel& screen = GetScreen(type);
    // Removes every entry of the screen, so an overlay shown twice goes with one call. If it was
    // not up, nothing is hidden.
    const auto removed = std::erase(_topScreens, &screen);
    if (removed > 0 && _showed) {
        HideScreen(screen);
    }
    return screen;
}

void ScreenManager::OnShow() {
    // Set before the loop, so a main screen replaced from within a screen's OnShow is shown at
    // once.
    _showed = true;
    const std::vector<ScreenViewModel*> up = _topScreens;
    for (ScreenViewModel* screen : up) {
        ShowScreen(*screen);
    }
}

void ScreenManager::OnHide() {
    // Cleared before the loop, so a main screen replaced from within a screen's OnHide is only
    // noted for the next showing. The list itself is kept for that.
    _showed = false;
    const std::vector<ScreenViewModel*> up = _topScreens;
    for (ScreenViewModel* screen : up) {
        HideScreen(*screen);
    }
}

}  // namespace tessera::core
