#pragma once
// Resources by path ("Meshes/Puzzle/nnnn", "Balance/Levels"), loaded once per type and path and
// shared through counted handles. Loaders are registered per resource type; a type may instead
// bring its own static `LoadResource(path)` (and a record with a field list is read as a JSON
// configuration asset, see FieldList.h). A loader returns null when the resource does not exist
// and throws when it exists but cannot be read. On the low-memory signal UnloadUnused frees every
// resource no handle refers to; Destroy frees one at once (its handles become empty).
// Main thread only. The newest cache is the current one.
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/runtime/Errors.h"
#include "engine/runtime/TypeName.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

template <class R>
concept HasStaticLoader = requires(std::string_view path) {
    { R::LoadResource(path) } -> std::same_as<std::unique_ptr<R>>;
};

// How a type loads when no loader is registered for it. Specialize for a family of types.
template <class R>
struct DefaultResourceLoader {
    static constexpr bool Available = false;
};

template <class R>
requires HasStaticLoader<R>
struct DefaultResourceLoader<R> {
    static constexpr bool Available = true;
    static std::unique_ptr<R> Load(std::string_view path) { return R::LoadResource(path); }
};

class ResourceCache {
public:
    template <class R>
    using Loader = std::function<std::unique_ptr<R>(std::string_view path)>;

    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    static ResourceCache& Current();
    static bool HasCurrent();

    // Replaces the loader of R (and any built-in way of loading it).
    template <class R>
    void RegisterLoader(Loader<R> loader) {
        _loaders[std::type_index(typeid(R))] = [loader = std::move(loader)](std::string_view path) -> void* {
            return loader(path).release();
        };
    }

    // An empty handle when the resource does not exist.
    template <class R>
    ResourceHandle<R> TryLoad(std::string_view path) {
        const Key key{std::type_index(typeid(R)), std::string(path)};
        if (auto it = _entries.find(key); it != _entries.end()) {
            return ResourceHandle<R>(it->second);
        }
        void* loaded = LoadErased<R>(path);
        if (loaded == nullptr) {
            return {};
        }
        return ResourceHandle<R>(Insert(key, loaded, [](void* r) { delete static_cast<R*>(r); }));
    }

    // Throws AssetNotFoundError naming the path when the resource does not exist.
    template <class R>
    ResourceHandle<R> Load(std::string_view path) {
        ResourceHandle<R> handle = TryLoad<R>(path);
        if (!handle) {
            throw AssetNotFoundError("Resource not found: " + std::string(path) + " (" + TypeName<R>() + ")");
        }
        return handle;
    }

    // Puts a resource made at run time under a path (a decoded picture's texture); a path already
    // taken by a resource of the same type is a DuplicateKeyError.
    template <class R>
    ResourceHandle<R> Add(std::string path, std::unique_ptr<R> resource) {
        const Key key{std::type_index(typeid(R)), std::move(path)};
        if (_entries.contains(key)) {
            throw DuplicateKeyError("A resource is already loaded at " + key.second + " (" + TypeName<R>() +
                                    ")");
        }
        return ResourceHandle<R>(Insert(key, resource.release(), [](void* r) { delete static_cast<R*>(r); }));
    }

    template <class R>
    bool IsLoaded(std::string_view path) const {
        return _entries.contains(Key{std::type_index(typeid(R)), std::string(path)});
    }

    // The number of handles to the resource; 0 when it is not loaded.
    template <class R>
    std::size_t UserCount(std::string_view path) const {
        auto it = _entries.find(Key{std::type_index(typeid(R)), std::string(path)});
        return it == _entries.end() ? 0 : it->second->Users;
    }

    // Frees the resource now, whoever still holds it; their handles become empty.
    template <class R>
    void Destroy(std::string_view path) {
        DestroyEntry(Key{std::type_index(typeid(R)), std::string(path)});
    }
    template <class R>
    void Destroy(ResourceHandle<R>& handle) {
        if (handle._entry != nullptr && !handle._entry->Orphaned) {
            DestroyEntry(Key{handle._entry->Type, handle._entry->Path});
        }
        handle.Reset();
    }

    // Frees every resource without users; returns how many.
    std::size_t UnloadUnused();
    std::size_t LoadedCount() const { return _entries.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    using ErasedLoader = std::function<void*(std::string_view)>;

    template <class R>
    void* LoadErased(std::string_view path) {
        if (auto it = _loaders.find(std::type_index(typeid(R))); it != _loaders.end()) {
            return it->second(path);
        }
        if constexpr (DefaultResourceLoader<R>::Available) {
            return DefaultResourceLoader<R>::Load(path).release();
        } else {
            throw NotImplementedError("No loader is registered for " + TypeName<R>());
        }
    }

    detail::ResourceEntry* Insert(const Key& key, void* resource, void (*deleter)(void*));
    void DestroyEntry(const Key& key);

    std::map<Key, detail::ResourceEntry*> _entries;
    std::unordered_map<std::type_index, ErasedLoader> _loaders;
    ResourceCache* _previous = nullptr;
};

}  // namespace tessera::engine
