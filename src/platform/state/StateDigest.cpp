/*
 * Walks the scene and the game-wide values in a fixed order and chains every entry into one
 * running hash. For each entry the path and field name are mixed in first, then the value is
 * streamed through the hasher, whose result is the start of the next entry. Field names are
 * numbered once and kept between walks, so a visitor can rely on a number for the life of the
 * digest object. The path, text and hasher are shared working buffers, so one object can take only
 * one digest at a time.
 */
#include "platform/state/StateDigest.h"

#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

// Marks a reflected field that gets no entry. The slot stays in the list so that its positions
// still match the type's fields.
constexpr std::uint32_t kNoField = UINT32_MAX;

// Recurses to the root first, so names come out from the top down, as in
// "Level5/EnemyHolder/Enemy". It appends, so the caller must clear the string.
void AppendPath(const GameObject& object, std::string& path) {
    if (object.Parent() != nullptr) {
        AppendPath(*object.Parent(), path);
        path += '/';
    }
    path += object.Name();
}

}  // namespace

std::uint32_t StateDigest::Name(const std::string& name) {
    // The current size is the number a new name would get: the first name gets 0, the next 1. For
    // a known name nothing is inserted and its old number is returned.
    const auto [found, added] = byName_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (added) {
        names_.push_back(name);
    }
    return found->second;
}

// Remembers the number by the bare key, so later walks need not build the prefixed name again.
std::uint32_t StateDigest::PrefName(const std::string& key) {
    const auto found = prefs_.find(key);
    if (found != prefs_.end()) {
        return found->second;
    }
    return prefs_.emplace(key, Name("prefs." + key)).first->second;
}

// The returned reference stays good while other kinds are added, because a std::map does not move
// its elements.
const std::vector<std::uint32_t>& StateDigest::KindFields(KindId kind, const TypeInfo* type) {
    // Keyed by the kind's registration too: a kind registered after a walk met it gets its fields.
    const auto found = kinds_.find({kind, type});
    if (found != kinds_.end()) {
        return found->second;
    }
    std::vector<std::uint32_t> fields;
    // An unregistered kind has no reflected fields to walk, so it contributes its enabled flag
    // alone, under a name shared by all such kinds.
    const std::string prefix = (type != nullptr ? type->name : std::string("unregistered")) + ".";
    fields.push_back(Name(prefix + "enabled"));
    if (type != nullptr) {
        for (const FieldInfo& field : type->fields) {
            fields.push_back(field.name == "enabled" ? kNoField : Name(prefix + field.name));
        }
    }
    return kinds_.emplace(std::make_pair(kind, type), std::move(fields)).first->second;
}

// Finish must come first: it closes the value with the separator that StateDump's hashes also
// include, and only then is the value hash read for the visitor.
void StateDigest::Add(std::uint32_t field) {
    hasher_.Finish();
    ++entries_;
    if (visitor_ != nullptr) {
        visitor_->Entry(field, hasher_.ValueHash(), text_);
    }
}

std::uint64_t StateDigest::Take(Engine& engine, Visitor* visitor) {
    visitor_ = visitor;
    entries_ = 0;
    // Null unless the visitor asks for text, in which case values are hashed without being
    // collected.
    std::string* const text = visitor != nullptr && visitor->WantsText() ? &text_ : nullptr;
    std::uint64_t digest = StateHasher::kFnvOffset;
    // Each entry is its object's path, its field's name and its value's text, in that order.
    const auto add = [&](std::uint32_t field, const auto& writeValue) {
        // The order must match StateDump::Digest, or the two digests of one state would differ.
        digest = StateHasher::Mix(StateHasher::Mix(digest, path_), names_[field]);
        hasher_.Start(digest, text);
        writeValue();
        Add(field);
        digest = hasher_.Digest();
    };
    const TypeRegistry& types = engine.Types();
    for (const GameObject* object : engine.GetScene().AllObjects()) {
        path_.clear();
        AppendPath(*object, path_);
        if (visitor_ != nullptr) {
            visitor_->Object(object->Id(), path_);
        }
        if (objectFields_.empty()) {
            // Named on first use, so that names are numbered in the order a walk meets them.
            for (const char* name : {"active", "tag", "position", "rotation", "scale"}) {
                objectFields_.push_back(Name(name));
            }
        }
        add(objectFields_[0], [&] { hasher_.Bool(object->ActiveSelf()); });
        add(objectFields_[1], [&] { hasher_.Text(object->Tag()); });
        add(objectFields_[2], [&] { FieldTraits<Vec3>::Hash(object->LocalPosition(), hasher_); });
        add(objectFields_[3], [&] { hasher_.Number(object->LocalRotation()); });
        add(objectFields_[4], [&] { FieldTraits<Vec3>::Hash(object->LocalScale(), hasher_); });
        for (const auto& component : object->Components()) {
            const TypeInfo* type = types.Find(component->Kind());
            const std::vector<std::uint32_t>& fields = KindFields(component->Kind(), type);
            // Slot 0 is the enabled flag, so reflected field i is found at slot i + 1.
            add(fields[0], [&] { hasher_.Bool(component->Enabled()); });
            for (std::size_t i = 0; type != nullptr && i < type->fields.size(); ++i) {
                if (fields[i + 1] != kNoField) {
                    add(fields[i + 1], [&] { type->fields[i].hash(*component, hasher_); });
                }
            }
        }
    }
    path_.clear();
    if (visitor_ != nullptr) {
        visitor_->Object(0, path_);
    }
    if (gameFields_.empty()) {
        gameFields_ = {Name("speed"), Name("gameTime")};
    }
    add(gameFields_[0], [&] { hasher_.Number(engine.GetTime().TimeScale()); });
    add(gameFields_[1], [&] { hasher_.Number(engine.GetTime().GameTime()); });
    // Integers come before strings, and the order within each follows its container. The digest
    // depends on both.
    for (const auto& [key, value] : engine.GetPrefs().Ints()) {
        add(PrefName(key), [&, &value = value] { hasher_.Int(value); });
    }
    for (const auto& [key, value] : engine.GetPrefs().Strings()) {
        add(PrefName(key), [&, &value = value] { hasher_.Text(value); });
    }
    // The visitor belongs to the caller and may be gone after this call.
    visitor_ = nullptr;
    return digest;
}

}  // namespace engine
