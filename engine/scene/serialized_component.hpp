#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"

namespace engine {

// A dictionary that keeps its entries in authored order, as data files write them.
template <class K, class V>
class SerializedDictionary {
  public:
    using Entry = std::pair<K, V>;

    // Replaces the value of an existing key.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    const V* Find(const K& key) const {
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Remove(const K& key) {
        return std::erase_if(entries, [&](const Entry& e) { return e.first == key; }) > 0;
    }
    size_t Count() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

  private:
    std::vector<Entry> entries;
};

// Base of components whose fields hold serialized dictionaries.
class SerializedComponent : public Component {};

}  // namespace engine
