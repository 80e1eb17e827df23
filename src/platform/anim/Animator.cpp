// The animation controller: picks a state from its flags, poses the objects below it from the state's
// tracks and calls the state's events as its time passes them, all on game time.
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationFields.h"
#include "platform/content/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// CurrentState returns a reference, so the empty name needs a string that outlives the call.
const std::string kNoState;

// The track's first count numbers (at most four) at time t: linear between keys, held before the first
// key and after the last.
bool Sample(const std::vector<AnimationKey>& keys, float t, std::size_t count, std::array<float, 4>& out) {
    if (keys.empty()) {
        return false;
    }
    // Checks all keys, not just the two in use, because states is public and can be set without
    // passing the content checks. A short key would otherwise be read past its end. On false, out
    // is untouched and the caller leaves the pose alone.
    for (const AnimationKey& key : keys) {
        if (key.value.size() < count) {
            return false;
        }
    }
    // Finds the first key strictly later than t, so a key at exactly t becomes the one to start
    // from. The binary search relies on keys in time order.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationKey& key) { return time < key.time; });
    if (next == keys.begin() || next == keys.end()) {
        const AnimationKey& held = next == keys.begin() ? keys.front() : keys.back();
        std::copy_n(held.value.begin(), count, out.begin());
        return true;
    }
    const AnimationKey& from = *(next - 1);
    const AnimationKey& to = *next;
    const float span = to.time - from.time;
    // With keys of 10 at 0.2 and 30 at 0.6, t = 0.3 gives a span of 0.4, a fraction of 0.25 and a
    // value of 15. The test on span keeps the division from a zero or negative divisor.
    const float fraction = span > 0 ? (t - from.time) / span : 1.0F;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = from.value[i] + (to.value[i] - from.value[i]) * fraction;
    }
    return true;
}

// The frame of a "sprite" track at time t: the last key at or before t (the first before any).
std::size_t FrameAt(const std::vector<AnimationKey>& keys, float t) {
    // With keys at 0, 0.1 and 0.2, t = 0.15 stops at the third key and gives frame 1.
    std::size_t frame = 0;
    for (std::size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) {
        frame = i;
    }
    return frame;
}

// "Kind.Operation" gives "Kind", and a call without a dot is returned whole. The view points into
// the given string, so it must not outlive it.
std::string_view KindOfCall(const std::string& call) {
    const auto dot = call.find('.');
    return dot == std::string::npos ? std::string_view(call) : std::string_view(call).substr(0, dot);
}

// Looks targets up by path and kinds among the object's own components, so the object's children
// and components must be in place before it runs. An empty target is the animator's own object and
// needs no lookup.
void CheckTargetsAndCalls(const Animator& animator, FieldReader& reader) {
    const GameObject& object = animator.Object();
    PointerScope statesScope(reader, "states");
    for (std::size_t s = 0; s < animator.states.size(); ++s) {
        const AnimationState& state = animator.states[s];
        PointerScope stateScope(reader, std::to_string(s));
        for (std::size_t t = 0; t < state.tracks.size(); ++t) {
            const std::string& target = state.tracks[t].target;
            if (!target.empty() && object.FindChild(target) == nullptr) {
                PointerScope tracksScope(reader, "tracks");
                PointerScope trackScope(reader, std::to_string(t));
                PointerScope targetScope(reader, "target");
                reader.Error("no object \"" + target + "\" below \"" + object.Name() + "\"");
            }
        }
        for (std::size_t e = 0; e < state.events.size(); ++e) {
            const std::string_view kind = KindOfCall(state.events[e].call.call);
            const TypeInfo* type = reader.Types().Find(kind);
            if (type == nullptr) {
                continue;  // already reported while the call was read
            }
            const bool carried =
                std::any_of(object.Components().begin(), object.Components().end(),
                            [type](const auto& component) { return component->Kind() == type->kind; });
            if (!carried) {
                PointerScope eventsScope(reader, "events");
                PointerScope eventScope(reader, std::to_string(e));
                PointerScope callScope(reader, "call");
                reader.Error("object \"" + object.Name() + "\" has no " + std::string(kind) +
                             " (animation events call the animator's own object)");
            }
        }
    }
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .State("currentState", &Animator::currentName_)
        .State("stateTime", &Animator::stateTime_)
        .Validate(CheckTargetsAndCalls)
        .UpdatesLate();
}

// Takes effect in the next Update, where the state is chosen. A name not yet in the table is
// added.
void Animator::SetBool(const std::string& name, bool value) {
    parameters[name] = value;
}

// An unknown flag reads as false and is not added, so a condition that wants false also holds for
// a flag nobody has set.
bool Animator::GetBool(const std::string& name) const {
    const auto found = parameters.find(name);
    return found != parameters.end() && found->second;
}

const std::string& Animator::CurrentState() const {
    return current_ < 0 ? kNoState : currentName_;
}

// Binds all states up front so that the rest poses are taken before a clip has moved anything. A
// pose taken in mid-clip would carry that clip's offset into later ones.
void Animator::Awake() {
    rest_.clear();
    trackTargets_.clear();
    for (std::size_t s = 0; s < states.size(); ++s) {
        BindTargets(static_cast<int>(s));
    }
}

void Animator::Update() {
    const float deltaTime = GetTime().DeltaTime();
    if (deltaTime <= 0) {
        return;  // speed 0: the state, its time and its pose all stand still
    }
    double from = stateTime_;
    const int chosen = ChooseState();
    // States are compared by index, so one that is chosen again carries on with its time, while a
    // change starts the new one at 0.
    if (chosen != current_) {
        current_ = chosen;
        currentName_ = chosen < 0 ? std::string() : states[static_cast<std::size_t>(chosen)].name;
        stateTime_ = 0;
        // Below 0 so that events at time 0 fall inside the interval (from, to] of the state's
        // first update.
        from = -1;
    }
    if (current_ < 0) {
        return;
    }
    const AnimationState& state = states[static_cast<std::size_t>(current_)];
    const double length = state.length;
    // Clamping the -1 to 0 means a new state has already advanced by deltaTime when it is first
    // posed.
    double to = std::max(from, 0.0) + deltaTime;
    if (state.loop && length > 0) {
        // Only the stored time wraps, while to runs on past the end for FireEvents. With length
        // 0.8, a step of 0.1 from 0.75 gives to = 0.85 and a state time of 0.05.
        stateTime_ = static_cast<float>(std::fmod(to, length));
    } else {
        // A state that does not loop stops at its length. From then on from equals to, so the
        // interval is empty and no event repeats, while the last pose is still applied.
        to = std::min(to, std::max(length, 0.0));
        stateTime_ = static_cast<float>(to);
    }
    // Poses before the events are called, so their operations see the objects as they stand at
    // this time.
    Apply(current_, stateTime_);
    FireEvents(state, from, to);
}

// Order decides between states that hold together. A state with no conditions holds at all times,
// since all_of is true for an empty range, so it works as a fallback and the states after it are
// not reached.
int Animator::ChooseState() const {
    for (std::size_t s = 0; s < states.size(); ++s) {
        const auto& when = states[s].when;
        const bool holds = std::all_of(when.begin(), when.end(), [this](const auto& condition) {
            return GetBool(condition.first) == condition.second;
        });
        if (holds) {
            return static_cast<int>(s);
        }
    }
    return -1;
}

void Animator::Apply(int stateIndex, float time) {
    const auto s = static_cast<std::size_t>(stateIndex);
    const AnimationState& state = states[s];
    if (s >= trackTargets_.size() || trackTargets_[s].size() != state.tracks.size()) {
        BindTargets(stateIndex);  // the states were replaced after the animator woke
    }
    for (std::size_t t = 0; t < state.tracks.size(); ++t) {
        const TrackBinding binding = trackTargets_[s][t];
        if (binding.rest < 0) {
            continue;
        }
        const RestPose& rest = rest_[static_cast<std::size_t>(binding.rest)];
        GameObject* target = rest.target.Get();
        if (target == nullptr) {
            continue;
        }
        const AnimationTrack& track = state.tracks[t];
        std::array<float, 4> value{0, 0, 0, 0};
        if (binding.property == Property::kPosition) {
            if (Sample(track.keys, time, 2, value)) {
                // Added to the rest position, not the current one, so nothing builds up: rest x 5
                // with an offset of 0.5 gives 5.5 on each update.
                target->SetLocalPosition(rest.position + Vec3(value[0], value[1], 0));
            }
        } else if (binding.property == Property::kScale) {
            if (Sample(track.keys, time, 2, value)) {
                // Keys are factors of the rest scale: 1.5 on a rest of 2 gives 3, and 1 leaves it
                // as it was. Depth keeps its rest scale.
                target->SetLocalScale({rest.scale.x * value[0], rest.scale.y * value[1], rest.scale.z});
            }
        } else if (binding.property == Property::kRotation) {
            if (Sample(track.keys, time, 1, value)) {
                target->SetLocalRotation(rest.rotation + value[0]);
            }
        } else if (binding.property == Property::kColour) {
            if (Sample(track.keys, time, 4, value)) {
                // Colour replaces the target's own colour instead of combining with a rest value.
                // Channels go from 0-255 to 0-1, so 51 becomes 0.2, and are clamped for keys that
                // were not checked on loading.
                const Color colour{
                    std::clamp(value[0] / 255.0F, 0.0F, 1.0F), std::clamp(value[1] / 255.0F, 0.0F, 1.0F),
                    std::clamp(value[2] / 255.0F, 0.0F, 1.0F), std::clamp(value[3] / 255.0F, 0.0F, 1.0F)};
                if (auto* sprite = target->GetComponent<SpriteRenderer>()) {
                    sprite->colour = colour;
                } else if (auto* image = target->GetComponent<Image>()) {
                    image->SetColour(colour);
                }
            }
        } else if (binding.property == Property::kSprite && !track.keys.empty()) {
            const std::size_t frame = FrameAt(track.keys, time);
            auto* sprite = target->GetComponent<SpriteRenderer>();
            // The key's index picks the picture. If the list of frames is too short, the last
            // picture stays.
            if (sprite != nullptr && frame < track.frames.size()) {
                sprite->sprite = track.frames[frame];
            }
        }
    }
}

void Animator::FireEvents(const AnimationState& state, double from, double to) {
    // Due calls are copied out before the first one runs, so they can be sorted by time and do not
    // depend on states while operations run.
    std::vector<std::pair<double, Binding>> due;
    const double length = state.length;
    for (const AnimationEvent& event : state.events) {
        const double at = event.time;
        if (!state.loop || length <= 0) {
            // Open at from and closed at to: an event exactly at to fires now and not again when
            // to becomes the next from.
            if (from < at && at <= to) {
                due.emplace_back(at, event.call);
            }
            continue;
        }
        // A looping state passes the event at at + k * length for every loop k.
        const auto first = static_cast<std::int64_t>(from < at ? 0.0 : std::floor((from - at) / length) + 1);
        // With length 0.8, an event at 0.1 and a step from 0.75 to 0.95, first and last are both
        // 1, which gives one call at 0.9. Starting at loop 0 while from is before the event keeps
        // the -1 of a new state from yielding loops before its start. A step longer than the state
        // fires the event once per loop passed.
        const auto last = static_cast<std::int64_t>(std::floor((to - at) / length));
        for (std::int64_t k = first; k <= last; ++k) {
            due.emplace_back(at + static_cast<double>(k) * length, event.call);
        }
    }
    if (due.empty()) {
        return;
    }
    // The unwrapped times put an event late in one loop before an early one of the next. Stable,
    // so events due at the same time keep their order in the state.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The calls may change flags or switch this object off; new flags count from the next update.
    const TypeRegistry& types = GetServices().Get<TypeRegistry>();
    for (const auto& [time, call] : due) {
        // Tested before each call because the one before may have switched the animator off. The
        // calls left over are dropped, not postponed, as the state's time has already moved past
        // them.
        if (!IsActiveAndEnabled()) {
            break;
        }
        call.InvokeOn(Object(), types);
    }
}

void Animator::BindTargets(int stateIndex) {
    const auto s = static_cast<std::size_t>(stateIndex);
    if (trackTargets_.size() < states.size()) {
        trackTargets_.resize(states.size());
    }
    std::vector<TrackBinding>& targets = trackTargets_[s];
    targets.clear();
    for (const AnimationTrack& track : states[s].tracks) {
        const std::string& name = track.property;
        const Property property = name == "position"   ? Property::kPosition
                                  : name == "scale"    ? Property::kScale
                                  : name == "rotation" ? Property::kRotation
                                  : name == "colour"   ? Property::kColour
                                  : name == "sprite"   ? Property::kSprite
                                                       : Property::kNone;
        // A track without an object still gets an entry, with rest -1, because Apply finds
        // bindings by track index and compares the two counts.
        targets.push_back({RestIndexOf(track.target), property});
    }
}

int Animator::RestIndexOf(const std::string& path) {
    GameObject* target = path.empty() ? &Object() : Object().FindChild(path);
    if (target == nullptr) {
        return -1;
    }
    // All tracks and states that reach the same object share one rest pose, matched by object and
    // not by path. Binding again later thus finds the pose taken first, not one already moved by a
    // clip.
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        if (rest_[i].target.Get() == target) {
            return static_cast<int>(i);
        }
    }
    rest_.push_back({target, target->LocalPosition(), target->LocalRotation(), target->LocalScale()});
    // An index, not a pointer, because adding further poses may move the vector's contents.
    return static_cast<int>(rest_.size() - 1);
}

}  // namespace engine
