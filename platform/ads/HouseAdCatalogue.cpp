/*
 * Turns the JSON text into creatives and units, and stops at the first fault with an engine::Error
 * that says where it is. Creatives are parsed first, because each unit's names are looked up among
 * those already in the catalogue; the order of the two lists in the document doesn't matter. The
 * small readers pass along a where text, such as "creative 2", that goes into the fault message.
 */
#include "platform/ads/HouseAdCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/runtime/Errors.h"

namespace tessera::platform {

namespace {

using nlohmann::json;

// Being noreturn lets ParseFormat end on a call to it without returning a value.
[[noreturn]] void Fault(const std::string& where, const std::string& what) {
    throw engine::Error("the house ads document's " + where + " " + what);
}

// The reference points into object, so it lasts only as long as the parsed document does.
const json& Member(const json& object, const std::string& name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) {
        Fault(where, "has no \"" + name + "\"");
    }
    return *found;
}

// An absent optional member gives an empty text, but one that is present must be a string, so null
// or a number is a fault either way. An empty string is refused only when the member is required.
std::string Text(const json& object, const std::string& name, const std::string& where, bool required) {
    const auto found = object.find(name);
    if (found == object.end()) {
        if (required) {
            Fault(where, "has no \"" + name + "\"");
        }
        return {};
    }
    if (!found->is_string() || (required && found->get<std::string>().empty())) {
        Fault(where, "\"" + name + "\" is " + found->dump() + ", not a text");
    }
    return found->get<std::string>();
}

const json& Array(const json& object, const std::string& name, const std::string& where) {
    const json& value = Member(object, name, where);
    if (!value.is_array()) {
        Fault(where, "\"" + name + "\" is not a list");
    }
    return value;
}

// A text, or texts by language tag with English among them.
LocalizedString Localized(const json& object, const std::string& name, const std::string& where, bool required) {
    const auto found = object.find(name);
    // An absent member goes through Text too, which decides by required whether that is a fault or
    // an empty text.
    if (found == object.end() || !found->is_object()) {
        const std::string text = Text(object, name, where, required);
        // A plain text counts as English: "Sunset" is stored under "en". An empty optional one
        // leaves no languages at all.
        return text.empty() ? LocalizedString{} : LocalizedString{{{"en", text}}};
    }
    LocalizedString localized;
    for (const auto& [language, text] : found->items()) {
        if (!text.is_string() || text.get<std::string>().empty()) {
            Fault(where, "\"" + name + "\" in \"" + language + "\" is " + text.dump() + ", not a text");
        }
        localized.ByLanguage[language] = text.get<std::string>();
    }
    // Holds for optional members too: an object with only "de", or with nothing in it, is a fault.
    if (!localized.ByLanguage.contains("en")) {
        Fault(where, "\"" + name + "\" has no English (\"en\") text");
    }
    return localized;
}

HouseAdCreative ParseCreative(const json& item, const std::string& where) {
    if (!item.is_object()) {
        Fault(where, "is not an object");
    }
    HouseAdCreative creative;
    creative.Id = Text(item, "Id", where, true);
    creative.Title = Localized(item, "Title", where, true);
    creative.Picture = Text(item, "Picture", where, true);
    creative.Text = Localized(item, "Text", where, false);
    creative.Link = Text(item, "Link", where, false);
    // When left out, the wait keeps the default from the struct. Both ends of the range pass, so 0
    // gives an ad that may be closed at once.
    if (const auto seconds = item.find("CloseAfterSeconds"); seconds != item.end()) {
        if (!seconds->is_number() || seconds->get<double>() < 0.0 ||
            seconds->get<double>() > HouseAdCatalogue::MaximumCloseAfterSeconds) {
            Fault(where, "\"CloseAfterSeconds\" is " + seconds->dump() + ", not 0 to 60 seconds");
        }
        creative.CloseAfterSeconds = seconds->get<float>();
    }
    return creative;
}

AdFormat ParseFormat(const std::string& name, const std::string& where) {
    if (auto format = engine::EnumDescription<AdFormat>::FromName(name)) {
        return *format;
    }
    Fault(where, "\"Format\" is \"" + name + "\", not Interstitial or Rewarded");
}

// Needs a catalogue whose Creatives are already filled, since each name is checked against them.
HouseAdUnit ParseUnit(const json& item, const std::string& where, const HouseAdCatalogue& catalogue) {
    if (!item.is_object()) {
        Fault(where, "is not an object");
    }
    HouseAdUnit unit;
    unit.Id = Text(item, "Id", where, true);
    unit.Format = ParseFormat(Text(item, "Format", where, true), where);
    for (const json& name : Array(item, "Creatives", where)) {
        // The type is tested first, because get would throw the library's own exception on a
        // number, without the place.
        if (!name.is_string() || catalogue.FindCreative(name.get<std::string>()) == nullptr) {
            Fault(where, "names the creative " + name.dump() + ", which is not in \"Creatives\"");
        }
        unit.Creatives.push_back(name.get<std::string>());
    }
    // An empty list passes as an array and never enters the loop, so it needs its own check.
    if (unit.Creatives.empty()) {
        Fault(where, "has no creatives");
    }
    return unit;
}

}  // namespace

HouseAdCatalogue HouseAdCatalogue::Parse(const std::string& text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw engine::Error(std::string("the house ads document is not valid JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw engine::Error("the house ads document is not a JSON object");
    }
    HouseAdCatalogue catalogue;
    std::set<std::string> ids;
    for (const json& item : Array(document, "Creatives", "root")) {
        // Counted from 1 by what is already stored: with two creatives in, the next one is
        // "creative 3".
        const std::string where = "creative " + std::to_string(catalogue.Creatives.size() + 1);
        HouseAdCreative creative = ParseCreative(item, where);
        if (!ids.insert(creative.Id).second) {
            Fault(where, "repeats the id \"" + creative.Id + "\"");
        }
        catalogue.Creatives.push_back(std::move(creative));
    }
    // Units start with an empty set, so a unit may have the same id as a creative.
    ids.clear();
    for (const json& item : Array(document, "Units", "root")) {
        const std::string where = "unit " + std::to_string(catalogue.Units.size() + 1);
        HouseAdUnit unit = ParseUnit(item, where, catalogue);
        if (!ids.insert(unit.Id).second) {
            Fault(where, "repeats the id \"" + unit.Id + "\"");
        }
        catalogue.Units.push_back(std::move(unit));
    }
    return catalogue;
}

// The pointer leads into Units, so it goes stale when that vector grows or the catalogue is
// destroyed. Null means that no unit has the id.
const HouseAdUnit* HouseAdCatalogue::FindUnit(const std::string& id) const {
    for (const auto& unit : Units) {
        if (unit.Id == id) {
            return &unit;
        }
    }
    return nullptr;
}

const HouseAdCreative* HouseAdCatalogue::FindCreative(const std::string& id) const {
    for (const auto& creative : Creatives) {
        if (creative.Id == id) {
            return &creative;
        }
    }
    return nullptr;
}

}  // namespace tessera::platform
