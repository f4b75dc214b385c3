/*
 * Owns resource entries in a map keyed by type and path, while the handles count users on the
 * entries themselves. Freeing a resource and deleting its entry are separate steps: an entry that
 * still has users stays behind, marked orphaned, and its last handle deletes it. The newest cache
 * is current and puts the previous one back when it goes.
 */
#include "engine/scene/ResourceCache.h"

#include <stdexcept>

namespace tessera::engine {

namespace {
ResourceCache* g_current = nullptr;
}

ResourceCache::ResourceCache() : _previous(g_current) {
    g_current = this;
}

ResourceCache::~ResourceCache() {
    for (auto& [key, entry] : _entries) {
        if (entry->Users == 0) {
            entry->FreeResource();
            delete entry;
        } else {
            // Still held (by objects that outlive the cache at exit): the last handle frees it.
            entry->Orphaned = true;
        }
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

ResourceCache& ResourceCache::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("ResourceCache::Current(): no resource cache exists");
    }
    return *g_current;
}

bool ResourceCache::HasCurrent() {
    return g_current != nullptr;
}

detail::ResourceEntry* ResourceCache::Insert(const Key& key, void* resource, void (*deleter)(void*)) {
    // The entry starts with no users; the caller wraps it in a handle, which raises the count to
    // 1.
    auto* entry = new detail::ResourceEntry{key.first, key.second, resource, deleter};
    _entries.emplace(key, entry);
    return entry;
}

void ResourceCache::DestroyEntry(const Key& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return;
    }
    detail::ResourceEntry* entry = it->second;
    // Unlisted before the resource is freed, so a resource destructor that calls back into the
    // cache no longer finds it.
    _entries.erase(it);
    entry->FreeResource();
    if (entry->Users == 0) {
        delete entry;
    } else {
        entry->Orphaned = true;
    }
}

std::size_t ResourceCache::UnloadUnused() {
    std::size_t unloaded = 0;
    // Freeing one resource can release the last handle to another (a material to its texture),
    // so sweep until a pass frees nothing.
    for (bool freedAny = true; freedAny;) {
        // If a texture sorts before the material that holds it, the first pass frees the material,
        // the second the texture, and the third finds nothing.
        freedAny = false;
        for (auto it = _entries.begin(); it != _entries.end();) {
            if (it->second->Users == 0) {
                detail::ResourceEntry* entry = it->second;
                it = _entries.erase(it);
                entry->FreeResource();
                delete entry;
                ++unloaded;
                freedAny = true;
            } else {
                ++it;
            }
        }
    }
    return unloaded;
}

}  // namespace tessera::engine
