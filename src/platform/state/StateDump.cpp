/*
 * Turns a walk of the state into a list of text entries, and hashes, formats and compares such
 * lists. Take lets StateDigest do the walking and only collects what its visitor is told, so both
 * see the same entries in the same order. Digest and ValueHash rebuild from the stored text the
 * hashes that the walk streams directly. Comparison goes by position in the list, so the order of
 * entries is part of the state.
 */
#include "platform/state/StateDump.h"

#include "platform/state/StateDigest.h"
#include "platform/state/StateHasher.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Keeps every entry of a walk, with its object and value as text.
class DumpVisitor : public StateDigest::Visitor {
public:
    // The digest must be the one doing the walk, since field numbers have meaning only in its own
    // name table.
    DumpVisitor(StateDump& dump, const StateDigest& digest) : dump_(dump), digest_(digest) {}

    void Object(ObjectId id, std::string_view path) override {
        id_ = id;
        // Copied, because the view points into the buffer the digest reuses for the next object.
        path_ = path;
    }
    void Entry(std::uint32_t field, std::uint16_t /*valueHash*/, std::string_view value) override {
        dump_.Add({id_, path_, digest_.FieldNames()[field], std::string(value)});
    }
    bool WantsText() const override { return true; }

private:
    StateDump& dump_;
    const StateDigest& digest_;
    ObjectId id_ = 0;
    std::string path_;
};

}  // namespace

StateDump StateDump::Take(Engine& engine) {
    StateDump dump;
    StateDigest digest;
    DumpVisitor visitor(dump, digest);
    digest.Take(engine, &visitor);
    return dump;
}

std::uint64_t StateDump::Digest() const {
    std::uint64_t hash = StateHasher::kFnvOffset;
    for (const StateEntry& entry : entries_) {
        // Object, field, value, each closed by Mix with a separator. The id is left out here.
        hash = StateHasher::Mix(StateHasher::Mix(StateHasher::Mix(hash, entry.object), entry.field),
                                entry.value);
    }
    return hash;
}

std::string StateDump::Hex(std::uint64_t digest) {
    constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text(16, '0');
    // Fills from the right, lowest four bits first, and keeps leading zeros: 255 gives fourteen
    // zeros and then "ff".
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[digest & 0xFU];
        digest >>= 4U;
    }
    return text;
}

std::uint16_t StateDump::ValueHash(const StateEntry& entry) {
    return StateHasher::Fold(StateHasher::Mix(StateHasher::kFnvOffset, entry.value));
}

std::string StateDump::Describe(const StateEntry& entry, const std::string& expectation) {
    std::string where = entry.object.empty()
                            ? std::string("the game")
                            : "object " + entry.object + " (id " + std::to_string(entry.objectId) + ")";
    return where + ": " + entry.field + " is " + entry.value + ", " + expectation;
}

// Compares pairwise up to the shorter length and stops at the first mismatch. Object ids are not
// compared, so two states that differ only in ids agree.
std::optional<std::string> StateDump::FirstDifference(const StateDump& expected, const StateDump& actual) {
    const auto& want = expected.entries_;
    const auto& got = actual.entries_;
    const std::size_t common = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < common; ++i) {
        const StateEntry& w = want[i];
        const StateEntry& g = got[i];
        // Names are checked before values: once the lists are out of step, the values at one index
        // belong to different things.
        if (w.object != g.object || w.field != g.field) {
            // The lists went out of step: an object or component exists in one state only.
            return "object " + (g.object.empty() ? std::string("(none)") : g.object) + " has " + g.field +
                   " where " + (w.object.empty() ? std::string("the game") : "object " + w.object) +
                   " with " + w.field + " was expected";
        }
        if (w.value != g.value) {
            return Describe(g, "expected " + w.value);
        }
    }
    // The whole shared part agreed, so the first surplus entry sits at index common. With 5 wanted
    // and 3 present, that is the fourth wanted entry.
    if (want.size() > got.size()) {
        const StateEntry& w = want[common];
        return (w.object.empty() ? std::string("the game") : "object " + w.object) + ": " + w.field +
               " is missing";
    }
    if (got.size() > want.size()) {
        return Describe(got[common], "which was not expected");
    }
    return std::nullopt;
}

}  // namespace engine
