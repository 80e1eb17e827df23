#include "platform/state/StateDump.h"

#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <array>

namespace engine {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::uint64_t Mix(std::uint64_t hash, const std::string& text) {
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    return (hash ^ 0xFFU) * kFnvPrime;  // a separator no UTF-8 text contains
}

// References are written as the path and id of what they point at: enough to tell two states apart
// without repeating the other object's own entries.
class ReferenceWriter : public FieldWriter {
public:
    json DescribeObject(const GameObject* object) const override {
        if (object == nullptr) {
            return nullptr;
        }
        return object->Path() + "#" + std::to_string(object->Id());
    }
};

std::string Text(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Triple(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

void AddObject(StateDump& dump, const GameObject& object, const TypeRegistry& types,
               const FieldWriter& writer) {
    const std::string path = object.Path();
    const auto add = [&](std::string field, const json& value) {
        dump.Add({object.Id(), path, std::move(field), Text(value)});
    };
    add("active", object.ActiveSelf());
    add("tag", object.Tag());
    add("position", Triple(object.LocalPosition()));
    add("rotation", object.LocalRotation());
    add("scale", Triple(object.LocalScale()));
    for (const auto& component : object.Components()) {
        const TypeInfo* type = types.Find(component->Kind());
        const std::string kind = type != nullptr ? type->name : "unregistered";
        add(kind + ".enabled", component->Enabled());
        if (type == nullptr) {
            continue;
        }
        for (const FieldInfo& field : type->fields) {
            if (field.name != "enabled") {
                add(kind + "." + field.name, field.save(*component, writer));
            }
        }
    }
}

}  // namespace

StateDump StateDump::Take(Engine& engine) {
    StateDump dump;
    const ReferenceWriter writer;
    for (const GameObject* object : engine.GetScene().AllObjects()) {
        AddObject(dump, *object, engine.Types(), writer);
    }
    dump.Add({0, "", "speed", Text(engine.GetTime().TimeScale())});
    dump.Add({0, "", "gameTime", Text(engine.GetTime().GameTime())});
    for (const auto& [key, value] : engine.GetPrefs().Ints()) {
        dump.Add({0, "", "prefs." + key, Text(value)});
    }
    for (const auto& [key, value] : engine.GetPrefs().Strings()) {
        dump.Add({0, "", "prefs." + key, Text(value)});
    }
    return dump;
}

std::uint64_t StateDump::Digest() const {
    std::uint64_t hash = kFnvOffset;
    for (const StateEntry& entry : entries_) {
        hash = Mix(Mix(Mix(hash, entry.object), entry.field), entry.value);
    }
    return hash;
}

std::string StateDump::Hex(std::uint64_t digest) {
    constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[digest & 0xFU];
        digest >>= 4U;
    }
    return text;
}

std::uint16_t StateDump::ValueHash(const StateEntry& entry) {
    std::uint64_t hash = Mix(kFnvOffset, entry.value);
    hash ^= hash >> 32U;
    return static_cast<std::uint16_t>(hash ^ (hash >> 16U));
}

std::string StateDump::Describe(const StateEntry& entry, const std::string& expectation) {
    std::string where = entry.object.empty()
                            ? std::string("the game")
                            : "object " + entry.object + " (id " + std::to_string(entry.objectId) + ")";
    return where + ": " + entry.field + " is " + entry.value + ", " + expectation;
}

std::optional<std::string> StateDump::FirstDifference(const StateDump& expected, const StateDump& actual) {
    const auto& want = expected.entries_;
    const auto& got = actual.entries_;
    const std::size_t common = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < common; ++i) {
        const StateEntry& w = want[i];
        const StateEntry& g = got[i];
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
