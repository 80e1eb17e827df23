// The simulation state of a running game as one ordered list of entries: every scene object's
// placement and every reflected field of its components, then the game speed, the game clock and the
// stored preferences. Two runs that agree on every entry are the same game; the digest of the list is
// what replays and guard tests compare, and the entries say where two states part ways.
#pragma once

#include "platform/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct StateEntry {
    // 0 for the game-wide entries (speed, clock, preferences).
    ObjectId objectId = 0;
    std::string object;  // the object's path; empty for the game-wide entries
    std::string field;   // "position", "Enemy.health", "prefs.LevelReached" ...
    std::string value;   // the value as JSON text
};

class StateDump {
public:
    static StateDump Take(Engine& engine);

    const std::vector<StateEntry>& Entries() const { return entries_; }
    // A 64-bit FNV-1a digest over every entry's object, field and value (object ids take no part:
    // they only name objects).
    std::uint64_t Digest() const;
    static std::string Hex(std::uint64_t digest);
    // A short hash of one entry's value, for files that keep entries short: enough to find which entry
    // departed, while the digest decides whether anything did.
    static std::uint16_t ValueHash(const StateEntry& entry);

    // The first entry in which actual departs from expected, described for a person ("object
    // Level5/EnemyHolder/Enemy (id 41): Enemy.health is 3.5, expected 4"); nothing when they agree.
    static std::optional<std::string> FirstDifference(const StateDump& expected, const StateDump& actual);
    // The same sentence for one entry whose recorded value is known only by its hash, or missing.
    static std::string Describe(const StateEntry& entry, const std::string& expectation);

    void Add(StateEntry entry) { entries_.push_back(std::move(entry)); }

private:
    std::vector<StateEntry> entries_;
};

}  // namespace engine
