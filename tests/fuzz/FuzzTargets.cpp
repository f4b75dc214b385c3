/*
 * Feeds raw bytes to the game's parsers and lets only unexpected outcomes out. Each target catches
 * the one error type its reader may refuse input with, so any other exception reaches the caller.
 * SaveRecord and DesignData spend the first byte on choosing a record kind and parse the rest as
 * text. FindTarget turns a name into one of these functions; the component registry is the only
 * thing built once and kept between calls.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "content/LevelImageService.h"
#include "core/balance/CategoryDef.h"
#include "core/balance/LevelDef.h"
#include "core/balance/LocalizationDef.h"
#include "core/balance/PuzzleItemTypePresetDef.h"
#include "core/save/EnergyState.h"
#include "core/save/JsonCodec.h"
#include "core/save/LevelState.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/save/RateState.h"
#include "core/save/SoundState.h"
#include "core/save/VersionInfo.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/SceneTemplate.h"
#include "platform/s3/ListObjectsV2Parser.h"
#include "platform/s3/ObjectStorageError.h"

namespace tessera::fuzz {

namespace {
// A view over the caller's bytes, with no copy and no terminator: it must not outlive data, and
// zero bytes may lie inside it.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Reads text as a T; if it reads, what it writes must read back and write the same text again.
template <class T>
void ReadWriteRead(std::string_view text) {
    T first{};
    try {
        core::FromJson(core::ParseJson(text), first);
    } catch (const core::JsonReadError&) {
        return;  // refused with a clear error: what the save service then backs up
    }
    const std::string written = core::ToJsonText(first);
    T second{};
    // Stands outside the try, so a JsonReadError on text written a moment ago leaves the target as
    // a failure instead of passing for a refusal.
    core::FromJson(core::ParseJson(written), second);
    // Compares the two written texts, never the input, which may differ from the writer's output
    // in spacing alone.
    if (core::ToJsonText(second) != written) {
        __builtin_trap();  // a saved record that does not survive its own round trip
    }
}

template <class T>
void ReadList(std::string_view text) {
    try {
        std::vector<T> list;
        core::FromJson(core::ParseJson(text), list);
    } catch (const core::JsonReadError&) {
    }
}
}  // namespace

void SaveRecord(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to choose by, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) {
        return;
    }
    const auto text = Text(data + 1, size - 1);
    // Every byte value picks a kind: 8 % 6 = 2 reads a SoundState. Changing the divisor or the
    // order of cases sends kept corpus inputs to other kinds.
    switch (data[0] % 6) {
        case 0: ReadWriteRead<core::LevelStateList>(text); break;
        case 1: ReadWriteRead<core::PuzzleStateList>(text); break;
        case 2: ReadWriteRead<core::SoundState>(text); break;
        case 3: ReadWriteRead<core::EnergyState>(text); break;
        case 4: ReadWriteRead<core::RateState>(text); break;
        default: ReadWriteRead<core::VersionInfo>(text); break;
    }
}

void TemplateReader(const std::uint8_t* data, std::size_t size) {
    // The lambda runs on the first call only, so the classes are registered once per process and
    // not once per input.
    static engine::ComponentTypeRegistry* const types = [] {
        auto* registry = new engine::ComponentTypeRegistry();  // lives as long as the process
        app::GameHost::RegisterGameComponents(*registry);
        return registry;
    }();
    (void)types;
    // The last argument turns parse exceptions off: broken JSON comes back as a discarded value,
    // and Parse sees only well-formed documents.
    const auto document = nlohmann::json::parse(Text(data, size), nullptr, false);
    if (document.is_discarded()) {
        return;
    }
    try {
        engine::SceneTemplate::Parse("Fuzz/Template", document);
    } catch (const engine::Error&) {
    }
}

void DesignData(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const auto text = Text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: ReadList<core::LevelDef>(text); break;
        case 1: ReadList<core::CategoryDef>(text); break;
        case 2: ReadList<core::PuzzleItemTypePresetDef>(text); break;
        default: ReadList<core::LocalizationDef>(text); break;
    }
}

void BucketList(const std::uint8_t* data, std::size_t size) {
    try {
        platform::ListObjectsV2Parser::Parse(Text(data, size));
    } catch (const platform::ObjectStorageError&) {
    }
}

void JpegHeader(const std::uint8_t* data, std::size_t size) {
    // A small limit keeps each run quick; the checks are the same at any limit.
    constexpr std::int64_t MaxPixels = 1024 * 1024;
    try {
        content::LevelImageService::DecodeImage({data, size}, MaxPixels);
    } catch (const content::PictureDecodeError&) {
    }
}

FuzzTarget FindTarget(std::string_view name) {
    struct Named {
        std::string_view Name;
        FuzzTarget Target;
    };
    // These names must equal the corpus folder names, since the regression test looks each folder
    // up here and fails on a null result.
    static constexpr Named Targets[] = {{"save_record", &SaveRecord},
                                        {"template_reader", &TemplateReader},
                                        {"design_data", &DesignData},
                                        {"bucket_list", &BucketList},
                                        {"jpeg_header", &JpegHeader}};
    for (const auto& named : Targets) {
        if (named.Name == name) {
            return named.Target;
        }
    }
    return nullptr;
}

}  // namespace tessera::fuzz
