// A bounded map that forgets the least recently used entry first: rendered texts and opened fonts are
// kept while they are drawn and dropped once they stop being needed.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
  public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The entry, now the most recently used; nullptr when absent.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->second;
    }

    // Evicts only entries older than the new one, so a pointer from the latest Find stays valid as long
    // as the capacity is above one.
    Value& Insert(const Key& key, Value value) {
        if (const auto found = index_.find(key); found != index_.end()) {
            entries_.erase(found->second);
            index_.erase(found);
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        while (entries_.size() > capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        return entries_.front().second;
    }

    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }
    void Clear() {
        index_.clear();
        entries_.clear();
    }

  private:
    std::size_t capacity_;
    std::list<std::pair<Key, Value>> entries_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

}  // namespace engine
