#pragma once
// A counted reference to a resource held by a ResourceCache. Copies count as users; while any
// handle exists the cache keeps the resource through UnloadUnused. A destroyed resource (one the
// owner freed on purpose) leaves its handles empty rather than dangling.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

namespace tessera::engine {

namespace detail {
struct ResourceEntry {
    std::type_index Type;
    std::string Path;
    void* Resource = nullptr;
    void (*Deleter)(void*) = nullptr;
    std::size_t Users = 0;
    bool Orphaned = false;  // the cache is gone; the last handle frees the entry

    void FreeResource() {
        if (Resource != nullptr) {
            Deleter(Resource);
            Resource = nullptr;
        }
    }
    void Release() {
        if (--Users == 0 && Orphaned) {
            FreeResource();
            delete this;
        }
    }
};
}  // namespace detail

template <class R>
class ResourceHandle {
public:
    ResourceHandle() = default;
    ResourceHandle(const ResourceHandle& other) : _entry(other._entry) { Retain(); }
    ResourceHandle(ResourceHandle&& other) noexcept : _entry(std::exchange(other._entry, nullptr)) {}
    ResourceHandle& operator=(const ResourceHandle& other) {
        if (this != &other) {
            Reset();
            _entry = other._entry;
            Retain();
        }
        return *this;
    }
    ResourceHandle& operator=(ResourceHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            _entry = std::exchange(other._entry, nullptr);
        }
        return *this;
    }
    ~ResourceHandle() { Reset(); }

    R* Get() const { return _entry != nullptr ? static_cast<R*>(_entry->Resource) : nullptr; }
    // Dereferencing an empty handle is a programming error and fails loudly.
    R* operator->() const { return &**this; }
    R& operator*() const {
        R* resource = Get();
        if (resource == nullptr) {
            throw std::logic_error("ResourceHandle: an empty handle was dereferenced");
        }
        return *resource;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // The path the resource was loaded from (empty for an empty handle).
    const std::string& Path() const {
        static const std::string none;
        return _entry != nullptr ? _entry->Path : none;
    }
    void Reset() {
        if (_entry != nullptr) {
            std::exchange(_entry, nullptr)->Release();
        }
    }

    friend bool operator==(const ResourceHandle& a, const ResourceHandle& b) { return a.Get() == b.Get(); }

private:
    friend class ResourceCache;
    explicit ResourceHandle(detail::ResourceEntry* entry) : _entry(entry) { Retain(); }
    void Retain() {
        if (_entry != nullptr) {
            ++_entry->Users;
        }
    }

    detail::ResourceEntry* _entry = nullptr;
};

}  // namespace tessera::engine
