// The state digest of a running game, taken by walking the state once and streaming every entry into
// the hash: every scene object's active flag, tag and local placement and the reflected fields of its
// components, then the game speed, the game clock and the stored preferences. It makes no text and
// keeps nothing per entry, so it is cheap enough to take every second of a recording; a visitor sees
// each object and each entry's short value hash (and, when it asks, the value's text) on the way.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/state/StateHasher.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Engine;
struct TypeInfo;

class StateDigest {
public:
    class Visitor {
    public:
        Visitor() = default;
        Visitor(const Visitor&) = default;
        Visitor& operator=(const Visitor&) = default;
        Visitor(Visitor&&) = default;
        Visitor& operator=(Visitor&&) = default;
        virtual ~Visitor() = default;
        // The entries of this object follow (id 0 and an empty path: the game-wide entries).
        virtual void Object(ObjectId id, std::string_view path) = 0;
        // field: an index into FieldNames(); value: the value's text, only when WantsText.
        virtual void Entry(std::uint32_t field, std::uint16_t valueHash, std::string_view value) = 0;
        virtual bool WantsText() const { return false; }
    };

    // The digest of the engine's state as it is now (equal to StateDump::Take(engine).Digest()).
    std::uint64_t Take(Engine& engine, Visitor* visitor = nullptr);
    // How many entries the last Take covered.
    std::size_t Entries() const { return entries_; }
    // Every field name the walks so far have met ("position", "Enemy.health", "prefs.LevelReached"),
    // numbered in the order they were first met.
    const std::vector<std::string>& FieldNames() const { return names_; }

private:
    std::uint32_t Name(const std::string& name);
    std::uint32_t PrefName(const std::string& key);
    // The field numbers of a kind: its enabled flag, then each reflected field ("enabled" fields, which
    // the flag covers, get none).
    const std::vector<std::uint32_t>& KindFields(KindId kind, const TypeInfo* type);
    void Add(std::uint32_t field);

    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t> byName_;
    std::map<std::pair<KindId, const TypeInfo*>, std::vector<std::uint32_t>> kinds_;
    std::unordered_map<std::string, std::uint32_t> prefs_;
    std::vector<std::uint32_t> objectFields_;  // active, tag, position, rotation, scale
    std::vector<std::uint32_t> gameFields_;    // speed, gameTime
    std::string path_;
    std::string text_;
    StateHasher hasher_;
    Visitor* visitor_ = nullptr;
    std::size_t entries_ = 0;
};

}  // namespace engine
