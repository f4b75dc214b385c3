/*
 * Builds the credits list from text assets and shows it as an overlay. Initialize splits each
 * asset with ParseSections and makes a heading and a body object for each section under the scroll
 * content. Opening and closing go through the screen manager, and the back button is connected
 * only while the screen is active.
 */
#include "menus/credits/CreditsScreen.h"

#include <sstream>

#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace tessera::menus {

namespace {
// Takes three or more dashes and nothing else: "--" or a trailing space makes it an ordinary line.
bool IsUnderline(std::string_view line) {
    return line.size() >= 3 && line.find_first_not_of('-') == std::string_view::npos;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Joins the lines from begin up to but not including end, with blank ones trimmed at both ends and
// kept in between. An empty range, or a begin past end, gives an empty string.
std::string Join(const std::vector<std::string>& lines, std::size_t begin, std::size_t end) {
    while (begin < end && IsBlank(lines[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(lines[end - 1])) {
        --end;
    }
    std::string joined;
    for (std::size_t i = begin; i < end; ++i) {
        joined += lines[i];
        if (i + 1 < end) {
            joined += '\n';
        }
    }
    return joined;
}
}  // namespace

std::vector<CreditsScreen::Section> CreditsScreen::ParseSections(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);) {
        // Text with Windows line ends leaves a carriage return on each line, which would stop
        // IsUnderline from matching.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    std::vector<std::size_t> headings;
    // Writing the bound as i + 1 keeps the look-ahead inside the list and holds for an empty text
    // too, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!IsBlank(lines[i]) && IsUnderline(lines[i + 1])) {
            headings.push_back(i);
        }
    }
    std::vector<Section> sections;
    for (std::size_t h = 0; h < headings.size(); ++h) {
        const std::size_t end = h + 1 < headings.size() ? headings[h + 1] : lines.size();
        sections.push_back({lines[headings[h]], Join(lines, headings[h] + 2, end)});
    }
    return sections;
}

void CreditsScreen::DeclareFields(engine::FieldList<CreditsScreen>& fields) {
    fields.Add("_backButton", &CreditsScreen::_backButton)
        .Add("_scrollView", &CreditsScreen::_scrollView)
        .Add("_content", &CreditsScreen::_content)
        .Add("_headingBlueprint", &CreditsScreen::_headingBlueprint)
        .Add("_bodyBlueprint", &CreditsScreen::_bodyBlueprint)
        .Add("_texts", &CreditsScreen::_texts);
}

// Appends to both the scene and _sections, so a second call would show everything twice. Unset
// assets are skipped; an empty result is only logged, and the screen still opens.
void CreditsScreen::Initialize() {
    if (_content == nullptr || !_headingBlueprint || !_bodyBlueprint) {
        throw engine::MissingObjectError("CreditsScreen: the content or the text templates are not set");
    }
    for (const auto& text : _texts) {
        if (!text) {
            continue;
        }
        for (Section& section : ParseSections(text->Text)) {
            AddText(_headingBlueprint, section.Title);
            AddText(_bodyBlueprint, section.Body);
            // The move comes last because both texts above still read the section.
            _sections.push_back(std::move(section));
        }
    }
    if (_sections.empty()) {
        engine::Log::Error("CreditsScreen: the credits texts hold no section");
    }
}

void CreditsScreen::AddText(const engine::ResourceHandle<engine::SceneTemplate>& blueprint,
                            const std::string& text) {
    // Falls back to the template's own Instantiate when no object manager was injected.
    engine::SceneObject& made = _sceneObjectManager
                                    ? _sceneObjectManager->Instantiate(*blueprint, &_content->GetTransform())
                                    : blueprint->Instantiate(&_content->GetTransform());
    if (auto* label = made.GetComponent<engine::Text>()) {
        label->SetText(text);
    }
}

void CreditsScreen::OnShow() {
    if (_scrollView != nullptr) {
        // Scrolling left over from the last visit is stopped first, so that it can't carry the
        // list away from the top.
        _scrollView->StopMovement();
        _scrollView->SetVerticalNormalizedPosition(1.0f);
    }
}

void CreditsScreen::Show() {
    if (ScreenManager != nullptr) {
        ScreenManager->ShowOverlay<CreditsScreen>();
    }
}

void CreditsScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<CreditsScreen>();
    }
}

bool CreditsScreen::OnBackPressed() {
    Hide();
    return true;
}

// Connected on each activation and dropped in Deactivated, so reopening the screen doesn't add a
// second handler for one click.
void CreditsScreen::Activated() {
    core::ScreenViewModel::Activated();
    if (_backButton != nullptr) {
        _buttons.Connect(_backButton->EventClick, [this] { Hide(); });
    }
}

void CreditsScreen::Deactivated() {
    _buttons.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

}  // namespace tessera::menus
