#pragma once
// A map that enumerates its entries in the order they were added, so that the category list shows
// the categories in design-data order. Lookups go through a hash index beside the ordered list.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/Errors.h"

namespace tessera::levels::detail {

template <class TValue>
class InsertionOrderedMap {
public:
    using Entry = std::pair<std::string, TValue>;

    // A key already present is a DuplicateKeyError; the map is left unchanged.
    TValue& Add(std::string key, TValue value) {
        if (_index.contains(key)) {
            throw engine::DuplicateKeyError("An item with the same key has already been added. Key: " + key);
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
        return _entries.back().second;
    }

    // A key that is not present is a KeyNotFoundError naming it.
    TValue& Get(const std::string& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            throw engine::KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
        }
        return _entries[it->second].second;
    }
    const TValue& Get(const std::string& key) const {
        return const_cast<InsertionOrderedMap&>(*this).Get(key);
    }

    bool Contains(const std::string& key) const { return _index.contains(key); }
    std::size_t Count() const { return _entries.size(); }
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace tessera::levels::detail
