#pragma once
// Who made what the game shows and plays, and under which licence: the level pictures' authors
// (their licences ask for it), the music and sounds, the fonts and the libraries, read from the
// credits texts shipped with the game and shown as headed sections in a scroll view. It opens over
// the screen that asks for it; back, or its back button, closes it.
#include <string>
#include <string_view>
#include <vector>

#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "core/views/SceneObjectManager.h"
#include "engine/runtime/EventConnections.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/scene/TextAsset.h"

namespace tessera::engine {
class Button;
class RectTransform;
class ScrollView;
}  // namespace tessera::engine

namespace tessera::menus {

class CreditsScreen : public core::ScreenViewModel, public core::IShowable, public core::IInitializable {
    TESSERA_INJECT_MEMBERS(CreditsScreen, void, _sceneObjectManager)

public:
    // A heading and the lines under it, up to the next heading.
    struct Section {
        std::string Title;
        std::string Body;
        bool operator==(const Section&) const = default;
    };
    // A heading is a line underlined by a line of dashes; the text before the first heading is
    // the document's own title and is left out (the screen has its own). Blank lines at either
    // end of a body are dropped.
    static std::vector<Section> ParseSections(std::string_view text);

    static void DeclareFields(engine::FieldList<CreditsScreen>& fields);

    // Makes the sections, once.
    void Initialize() override;
    // Starts at the top each time.
    void OnShow() override;
    // Opens over the current screen.
    void Show() override;
    void Hide();
    bool OnBackPressed() override;

    // What the screen shows, for tests: the texts made, in order (headings and bodies).
    const std::vector<Section>& Sections() const { return _sections; }
    engine::ScrollView* Scroll() const { return _scrollView; }

protected:
    void Activated() override;
    void Deactivated() override;

private:
    void AddText(const engine::ResourceHandle<engine::SceneTemplate>& blueprint, const std::string& text);

    core::Inject<core::SceneObjectManager> _sceneObjectManager;
    engine::Button* _backButton = nullptr;
    engine::ScrollView* _scrollView = nullptr;
    engine::RectTransform* _content = nullptr;
    engine::ResourceHandle<engine::SceneTemplate> _headingBlueprint;
    engine::ResourceHandle<engine::SceneTemplate> _bodyBlueprint;
    std::vector<engine::ResourceHandle<engine::TextAsset>> _texts;
    std::vector<Section> _sections;
    engine::EventConnections _buttons;
};

}  // namespace tessera::menus
