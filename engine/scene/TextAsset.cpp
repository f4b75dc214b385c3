/*
 * Loads a text resource and wraps its contents unchanged in a TextAsset, giving null when there is
 * none.
 */
#include "engine/scene/TextAsset.h"

#include "engine/runtime/Resources.h"

namespace tessera::engine {

std::unique_ptr<TextAsset> TextAsset::LoadResource(std::string_view path) {
    auto text = Resources::TryLoadText(path);
    if (!text) {
        return nullptr;
    }
    auto asset = std::make_unique<TextAsset>();
    asset->Text = std::move(*text);
    return asset;
}

}  // namespace tessera::engine
