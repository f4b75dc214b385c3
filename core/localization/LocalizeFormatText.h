#pragma once
// Put on a text element of a template whose authored text is the key of a localized text with
// numbered places ("+{0} energy"): the code gives the arguments, and the element shows the text of
// the current language with them filled in. Unlike a fixed text it follows the language: when the
// language changes it shows the new language's text from the next frame on. A key the table lacks
// is logged once and the element shows the key.
#include <string>
#include <vector>

#include "core/localization/Language.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Text;
}

namespace tessera::core {

class LocalizationService;

class LocalizeFormatText : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<LocalizeFormatText>&) {}

    // Fills the places with these values (shown at once when they differ from the last ones).
    void SetArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& Arguments() const { return _arguments; }
    const std::string& Key() const { return _key; }

protected:
    void Created() override;
    void Activated() override;
    void Update() override;

private:
    void Refresh();
    void RefreshIfLanguageChanged();

    engine::Text* _text = nullptr;
    LocalizationService* _localization = nullptr;
    std::string _key;
    std::vector<std::string> _arguments;
    Language _shownLanguage = Language::Undefine;
    bool _reportedMissingKey = false;
};

}  // namespace tessera::core
