// Reading and describing animation controllers' content. Every problem is reported and loading goes on,
// so `--check-content` lists all of a file's mistakes at once.
#include "platform/anim/AnimationFields.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Reads animation states, tracks, keys and events from JSON, writes them back and feeds them to a
// hasher. Loading runs from the outside in: a list of states is read into a fresh table, and each
// state reads its tracks and events through LoadMember, which hands a member to the FieldTraits of
// its type. Rules for one value are checked where it is read, while rules that join several
// members, such as keys with their property, wait until those members have loaded. Save and Hash
// leave out the same empty members, so both describe the same content.
bool RejectUnknownKeys(const json& in, std::initializer_list<std::string_view> known, const char* what,
                       FieldReader& reader) {
    bool ok = true;
    for (const auto& [key, value] : in.items()) {
        bool found = false;
        for (const std::string_view name : known) {
            found = found || key == name;
        }
        if (!found) {
            // The scope adds the key to the reader's pointer, so the error lands on the unknown
            // member itself and not on the object around it.
            PointerScope scope(reader, key);
            reader.Error(std::string("unknown key of ") + what);
            ok = false;
        }
    }
    return ok;
}

// Reads one member of an object into out. An absent optional member counts as success and leaves
// out as it was, which is how the defaults of the structs (a length of 1, loop true) survive. An
// absent required one is reported at the enclosing object, since there is no member to point at.
template <class T>
bool LoadMember(T& out, const json& in, const char* key, bool required, FieldReader& reader) {
    if (!in.contains(key)) {
        if (required) {
            reader.Error(std::string("missing \"") + key + "\"");
            return false;
        }
        return true;
    }
    PointerScope scope(reader, key);
    return FieldTraits<T>::Load(out, in[key], reader);
}

// Shared by keys and events, for which the time is required. 0 is accepted; a negative time is
// reported but has already been stored in out.
bool LoadTime(float& out, const json& in, FieldReader& reader) {
    if (!LoadMember(out, in, "time", true, reader)) {
        return false;
    }
    if (out < 0) {
        PointerScope scope(reader, "time");
        reader.Error("expected a time of 0 seconds or more");
        return false;
    }
    return true;
}

// Checks that need the whole track: value counts, byte ranges, key order and one picture per key.
bool CheckTrack(const AnimationTrack& track, FieldReader& reader) {
    bool ok = true;
    // 0 stands for a sprite track, 1 to 4 for the numbers in each key. The caller has already
    // turned away unknown properties, so -1 does not reach the unsigned comparison below.
    const int count = AnimatedValueCount(track.property);
    if (track.keys.empty()) {
        PointerScope scope(reader, "keys");
        reader.Error("expected at least one key");
        ok = false;
    }
    for (std::size_t i = 0; i < track.keys.size(); ++i) {
        const AnimationKey& key = track.keys[i];
        PointerScope keysScope(reader, "keys");
        PointerScope keyScope(reader, std::to_string(i));
        // Only a step back in time is an error. Equal times pass, so keys at 0, 0.5 and 0.5 are
        // accepted and make the value jump at 0.5. Sampling searches the keys by time and depends
        // on this order.
        if (i > 0 && key.time < track.keys[i - 1].time) {
            PointerScope scope(reader, "time");
            reader.Error("expected keys in time order");
            ok = false;
        }
        if (count == 0) {
            if (!key.value.empty()) {
                PointerScope scope(reader, "value");
                reader.Error(R"(a "sprite" key has no value: its picture comes from "frames")");
                ok = false;
            }
            // A sprite key has no numbers, so the checks below do not apply to it.
            continue;
        }
        if (key.value.size() != static_cast<std::size_t>(count)) {
            PointerScope scope(reader, "value");
            reader.Error("expected " + std::to_string(count) + (count == 1 ? " number" : " numbers") +
                         " for a \"" + track.property + "\" key");
            ok = false;
            // With the wrong number of values the channel check would only add a second report for
            // the same key.
            continue;
        }
        if (track.property == "colour") {
            for (const float channel : key.value) {
                if (channel < 0 || channel > 255) {
                    PointerScope scope(reader, "value");
                    reader.Error("expected [r, g, b, a] with each channel from 0 to 255");
                    ok = false;
                    // One report covers the whole key, however many of its channels are out of
                    // range.
                    break;
                }
            }
        }
    }
    // Frames pair with keys by index: three keys with two frames are reported. A track with
    // neither passes here, having been reported above for its lack of keys.
    if (count == 0 && track.frames.size() != track.keys.size()) {
        PointerScope scope(reader, "frames");
        reader.Error("expected one picture per key (" + std::to_string(track.keys.size()) + ")");
        ok = false;
    }
    if (count != 0 && !track.frames.empty()) {
        PointerScope scope(reader, "frames");
        reader.Error("only a \"sprite\" track has frames");
        ok = false;
    }
    return ok;
}

// A table of flags replaces the old one; each good flag is kept and each bad one reported.
template <class Table, class Put>
bool LoadFlagTable(Table& out, const json& in, FieldReader& reader, const Put& put) {
    // The shape is checked before the table is cleared, so a value that is not an object leaves
    // the old flags in place.
    if (!in.is_object()) {
        reader.Error("expected an object of flags, each true or false");
        return false;
    }
    out.clear();
    bool ok = true;
    for (const auto& [key, value] : in.items()) {
        PointerScope scope(reader, key);
        bool flag = false;
        if (FieldTraits<bool>::Load(flag, value, reader)) {
            // Storing through put lets the plain map and AnimatorFlags share this loop, although
            // they take a flag in different ways.
            put(key, flag);
        } else {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// Compares names exactly, case included, by walking the short table. The entry is returned by
// value, and its name points at a string literal, so the copy stays valid.
AnimatedPropertyName AnimatedPropertyNamed(const std::string& property) {
    for (const AnimatedPropertyName& entry : kAnimatedProperties) {
        if (property == entry.name) {
            return entry;
        }
    }
    return {"", AnimatedProperty::kNone, -1};
}

bool FieldTraits<std::map<std::string, bool>>::Load(std::map<std::string, bool>& out, const json& in,
                                                    FieldReader& reader) {
    // Because the table is cleared first, flags missing from the JSON are gone afterwards and do
    // not keep their old values.
    return LoadFlagTable(out, in, reader, [&out](const std::string& name, bool flag) { out[name] = flag; });
}

json FieldTraits<std::map<std::string, bool>>::Save(const std::map<std::string, bool>& value,
                                                    const FieldWriter& /*writer*/) {
    json out = json::object();
    for (const auto& [name, flag] : value) {
        out[name] = flag;
    }
    return out;
}

bool FieldTraits<AnimatorFlags>::Load(AnimatorFlags& out, const json& in, FieldReader& reader) {
    return LoadFlagTable(out, in, reader,
                         [&out](const std::string& name, bool flag) { out.Set(name, flag); });
}

json FieldTraits<AnimatorFlags>::Save(const AnimatorFlags& value, const FieldWriter& /*writer*/) {
    json out = json::object();
    for (std::size_t i = 0; i < value.size(); ++i) {
        out[value.NameAt(i)] = value.ValueAt(i);
    }
    return out;
}

bool FieldTraits<AnimationKey>::Load(AnimationKey& out, const json& in, FieldReader& reader) {
    if (!in.is_object()) {
        reader.Error(R"(expected a key {"time": seconds, "value": [numbers]})");
        return false;
    }
    bool ok = RejectUnknownKeys(in, {"time", "value"}, "an animation key", reader);
    // The read stands to the left of "&& ok" so that it runs even after an earlier failure. The
    // other way round, the first mistake would skip the remaining members and hide theirs.
    ok = LoadTime(out.time, in, reader) && ok;
    // Optional here because a sprite key has no value. A key does not know its track's property,
    // so the number of values is checked later by CheckTrack.
    ok = LoadMember(out.value, in, "value", false, reader) && ok;
    return ok;
}

json FieldTraits<AnimationKey>::Save(const AnimationKey& value, const FieldWriter& writer) {
    json out = {{"time", value.time}};
    // An empty value is left out, so a sprite key is written as its time alone, the form Load
    // accepts.
    if (!value.value.empty()) {
        out["value"] = FieldTraits<std::vector<float>>::Save(value.value, writer);
    }
    return out;
}

bool FieldTraits<AnimationTrack>::Load(AnimationTrack& out, const json& in, FieldReader& reader) {
    if (!in.is_object()) {
        reader.Error(R"(expected a track {"target": path, "property": name, "keys": [...]})");
        return false;
    }
    bool ok = RejectUnknownKeys(in, {"target", "property", "keys", "frames"}, "an animation track", reader);
    // Without a target the path stays as it was, and an empty path means the animator's own
    // object.
    ok = LoadMember(out.target, in, "target", false, reader) && ok;
    // wholeTrack follows only the members CheckTrack needs. An unknown key or a bad target clears
    // ok instead, so the keys and frames are still checked against the property.
    bool wholeTrack = LoadMember(out.property, in, "property", true, reader);
    if (wholeTrack && AnimatedValueCount(out.property) < 0) {
        PointerScope scope(reader, "property");
        // The list is built from the table itself, so a property added there appears in the
        // message as well.
        std::string names;
        for (const AnimatedPropertyName& entry : kAnimatedProperties) {
            names += names.empty() ? "" : ", ";
            names += std::string("\"") + entry.name + "\"";
        }
        reader.Error("expected one of " + names);
        wholeTrack = false;
    }
    wholeTrack = LoadMember(out.keys, in, "keys", true, reader) && wholeTrack;
    wholeTrack = LoadMember(out.frames, in, "frames", false, reader) && wholeTrack;
    // Cross-checks only make sense once every part has been read.
    if (wholeTrack) {
        wholeTrack = CheckTrack(out, reader);
    }
    return ok && wholeTrack;
}

json FieldTraits<AnimationTrack>::Save(const AnimationTrack& value, const FieldWriter& writer) {
    json out = {{"target", value.target},
                {"property", value.property},
                {"keys", FieldTraits<std::vector<AnimationKey>>::Save(value.keys, writer)}};
    // Frames are written only when there are some, since CheckTrack refuses them on any track but
    // a sprite one.
    if (!value.frames.empty()) {
        out["frames"] = FieldTraits<std::vector<PictureName>>::Save(value.frames, writer);
    }
    return out;
}

bool FieldTraits<AnimationEvent>::Load(AnimationEvent& out, const json& in, FieldReader& reader) {
    if (!in.is_object()) {
        reader.Error(R"(expected an event {"time": seconds, "call": "Kind.Operation", "arg": optional})");
        return false;
    }
    bool ok = RejectUnknownKeys(in, {"time", "call", "arg"}, "an animation event", reader);
    ok = LoadTime(out.time, in, reader) && ok;
    if (!in.contains("call")) {
        reader.Error("missing \"call\"");
        // Without a call there is no binding to read, so the argument is not looked at either.
        return false;
    }
    if (!in["call"].is_string()) {
        PointerScope scope(reader, "call");
        reader.Error("expected \"Kind.Operation\"");
        return false;
    }
    // The event's own time is not part of the call; the binding reads the rest and checks the operation.
    json binding = {{"call", in["call"]}};
    // Copied only when present, which leaves it to the binding's own reader to treat a missing
    // argument.
    if (in.contains("arg")) {
        binding["arg"] = in["arg"];
    }
    // The binding is read first, so its problems are reported even when the time or an unknown key
    // has already failed.
    return FieldTraits<Binding>::Load(out.call, binding, reader) && ok;
}

json FieldTraits<AnimationEvent>::Save(const AnimationEvent& value, const FieldWriter& /*writer*/) {
    // The binding is flattened: its call and argument stand beside the time, as Load expects them.
    json out = {{"time", value.time}, {"call", value.call.call}};
    if (!value.call.argument.is_null()) {
        out["arg"] = value.call.argument;
    }
    return out;
}

// Every member is optional. Read into a new state, an empty object gives one without name or
// conditions that loops over 1 second.
bool FieldTraits<AnimationState>::Load(AnimationState& out, const json& in, FieldReader& reader) {
    if (!in.is_object()) {
        reader.Error(R"(expected a state {"name": text, "when": {...}, "length": seconds, "tracks": [...]})");
        return false;
    }
    bool ok = RejectUnknownKeys(in, {"name", "when", "length", "loop", "tracks", "events"},
                                "an animation state", reader);
    ok = LoadMember(out.name, in, "name", false, reader) && ok;
    ok = LoadMember(out.when, in, "when", false, reader) && ok;
    // Kept apart from ok because the event check below needs a usable length, whatever else in the
    // state has failed.
    bool lengthOk = LoadMember(out.length, in, "length", false, reader);
    if (lengthOk && out.length <= 0) {
        PointerScope scope(reader, "length");
        reader.Error("expected a length of more than 0 seconds");
        lengthOk = false;
    }
    ok = lengthOk && ok;
    ok = LoadMember(out.loop, in, "loop", false, reader) && ok;
    ok = LoadMember(out.tracks, in, "tracks", false, reader) && ok;
    const bool eventsOk = LoadMember(out.events, in, "events", false, reader);
    ok = eventsOk && ok;
    // An event after the end would never fire (and would skew a looping state's timeline).
    if (eventsOk && lengthOk) {
        for (std::size_t i = 0; i < out.events.size(); ++i) {
            // An event exactly at the end is accepted: with a length of 2 an event at 2 passes and
            // one at 2.5 is reported. A state that does not loop still reaches its full length and
            // fires it.
            if (out.events[i].time > out.length) {
                PointerScope eventsScope(reader, "events");
                PointerScope eventScope(reader, std::to_string(i));
                PointerScope timeScope(reader, "time");
                reader.Error("expected a time within the state's length of " + json(out.length).dump() +
                             " seconds");
                ok = false;
            }
        }
    }
    return ok;
}

json FieldTraits<AnimationState>::Save(const AnimationState& value, const FieldWriter& writer) {
    // Every member is written, defaults and empty lists included, unlike the keys and tracks,
    // which drop their empty ones.
    return {{"name", value.name},
            {"when", FieldTraits<std::map<std::string, bool>>::Save(value.when, writer)},
            {"length", value.length},
            {"loop", value.loop},
            {"tracks", FieldTraits<std::vector<AnimationTrack>>::Save(value.tracks, writer)},
            {"events", FieldTraits<std::vector<AnimationEvent>>::Save(value.events, writer)}};
}

// Each Hash writes its members as the Save above would be written: by name.
void FieldTraits<std::map<std::string, bool>>::Hash(const std::map<std::string, bool>& value,
                                                    StateHasher& out) {
    out.Raw('{');
    bool first = true;
    for (const auto& [name, flag] : value) {
        // The second argument tells the hasher whether this is the object's first member, so it
        // has to turn false after one key.
        out.Key(name, first);
        out.Bool(flag);
        first = false;
    }
    out.Raw('}');
}

void FieldTraits<AnimatorFlags>::Hash(const AnimatorFlags& value, StateHasher& out) {
    out.Raw('{');
    bool first = true;
    // ByName gives the places in name order, so the order in which flags were added does not
    // affect the hash. The map above is sorted by name already.
    for (const std::size_t place : value.ByName()) {
        out.Key(value.NameAt(place), first);
        out.Bool(value.ValueAt(place));
        first = false;
    }
    out.Raw('}');
}

void FieldTraits<AnimationKey>::Hash(const AnimationKey& value, StateHasher& out) {
    out.Raw('{');
    out.Key("time", true);
    out.Number(value.time);
    // The same condition as in Save: a member that is not written is not hashed.
    if (!value.value.empty()) {
        out.Key("value", false);
        FieldTraits<std::vector<float>>::Hash(value.value, out);
    }
    out.Raw('}');
}

void FieldTraits<AnimationTrack>::Hash(const AnimationTrack& value, StateHasher& out) {
    out.Raw('{');
    if (!value.frames.empty()) {
        out.Key("frames", true);
        FieldTraits<std::vector<PictureName>>::Hash(value.frames, out);
    }
    // In name order "frames" comes before "keys", so "keys" is the first member only when the
    // frames were left out.
    out.Key("keys", value.frames.empty());
    FieldTraits<std::vector<AnimationKey>>::Hash(value.keys, out);
    out.Key("property", false);
    out.Text(value.property);
    out.Key("target", false);
    out.Text(value.target);
    out.Raw('}');
}

void FieldTraits<AnimationEvent>::Hash(const AnimationEvent& value, StateHasher& out) {
    out.Raw('{');
    if (!value.call.argument.is_null()) {
        out.Key("arg", true);
        out.Json(value.call.argument);
    }
    // "arg" sorts before "call" and is skipped when null, which makes "call" the first member in
    // that case.
    out.Key("call", value.call.argument.is_null());
    out.Text(value.call.call);
    out.Key("time", false);
    out.Number(value.time);
    out.Raw('}');
}

void FieldTraits<AnimationState>::Hash(const AnimationState& value, StateHasher& out) {
    out.Raw('{');
    // The members follow in alphabetical order, from events to when. A new member has to be put in
    // its alphabetical place to keep that order.
    out.Key("events", true);
    FieldTraits<std::vector<AnimationEvent>>::Hash(value.events, out);
    out.Key("length", false);
    out.Number(value.length);
    out.Key("loop", false);
    out.Bool(value.loop);
    out.Key("name", false);
    out.Text(value.name);
    out.Key("tracks", false);
    FieldTraits<std::vector<AnimationTrack>>::Hash(value.tracks, out);
    out.Key("when", false);
    FieldTraits<std::map<std::string, bool>>::Hash(value.when, out);
    out.Raw('}');
}

bool FieldTraits<AnimationClips>::Load(AnimationClips& out, const json& in, FieldReader& reader) {
    std::vector<AnimationState> states;
    const bool ok = FieldTraits<std::vector<AnimationState>>::Load(states, in, reader);
    // A list with faulty entries still replaces the table, and ok tells the caller of the failure.
    // The new table brings a new version, by which an animator notices that it must bind its
    // tracks and conditions again.
    if (in.is_array()) {  // anything else leaves the states as they were
        out = AnimationClips(std::move(states));
    }
    return ok;
}

json FieldTraits<AnimationClips>::Save(const AnimationClips& value, const FieldWriter& writer) {
    // States() gives an empty list when there is no table, so clips that were never filled are
    // written as an empty array.
    return FieldTraits<std::vector<AnimationState>>::Save(value.States(), writer);
}

void FieldTraits<AnimationClips>::Hash(const AnimationClips& value, StateHasher& out) {
    // Only the states are hashed, not the version, so two tables read separately from the same
    // content hash alike.
    FieldTraits<std::vector<AnimationState>>::Hash(value.States(), out);
}

}  // namespace engine
