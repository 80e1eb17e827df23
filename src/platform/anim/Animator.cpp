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

const std::string kNoState;

// The track's first count numbers (at most four) at time t: linear between keys, held before the first
// key and after the last. The keys are known to carry that many numbers.
void Sample(const std::vector<AnimationKey>& keys, float t, std::size_t count, std::array<float, 4>& out) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationKey& key) { return time < key.time; });
    if (next == keys.begin() || next == keys.end()) {
        const AnimationKey& held = next == keys.begin() ? keys.front() : keys.back();
        std::copy_n(held.value.begin(), count, out.begin());
        return;
    }
    const AnimationKey& from = *(next - 1);
    const AnimationKey& to = *next;
    const float span = to.time - from.time;
    const float fraction = span > 0 ? (t - from.time) / span : 1.0F;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = from.value[i] + (to.value[i] - from.value[i]) * fraction;
    }
}

// Whether Sample can read count numbers from every key; a sprite track (count 0) needs one key.
bool CarriesValues(const std::vector<AnimationKey>& keys, std::size_t count) {
    return !keys.empty() && std::all_of(keys.begin(), keys.end(), [count](const AnimationKey& key) {
        return key.value.size() >= count;
    });
}

// The frame of a "sprite" track at time t: the last key at or before t (the first before any).
std::size_t FrameAt(const std::vector<AnimationKey>& keys, float t) {
    std::size_t frame = 0;
    for (std::size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) {
        frame = i;
    }
    return frame;
}

std::string_view KindOfCall(const std::string& call) {
    const auto dot = call.find('.');
    return dot == std::string::npos ? std::string_view(call) : std::string_view(call).substr(0, dot);
}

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

const std::string& Animator::CurrentState() const {
    return current_ < 0 ? kNoState : currentName_;
}

void Animator::Awake() {
    targets_.clear();
    BindTracks();
    BindConditions();
}

void Animator::Update() {
    const float deltaTime = GetTime().DeltaTime();
    if (deltaTime <= 0) {
        return;  // speed 0: the state, its time and its pose all stand still
    }
    if (boundStates_ != states.Version()) {
        BindTracks();  // the states were replaced after the animator woke
        BindConditions();
    } else if (boundFlags_ != parameters.Layout()) {
        BindConditions();  // a flag was set for the first time, or the flags were read anew
    }
    double from = stateTime_;
    const int chosen = ChooseState();
    if (chosen != current_) {
        current_ = chosen;
        currentName_ = chosen < 0 ? std::string() : states[static_cast<std::size_t>(chosen)].name;
        stateTime_ = 0;
        from = -1;
    }
    if (current_ < 0) {
        return;
    }
    const auto s = static_cast<std::size_t>(current_);
    const AnimationState& state = states[s];
    const double length = state.length;
    double to = std::max(from, 0.0) + deltaTime;
    if (state.loop && length > 0) {
        stateTime_ = static_cast<float>(std::fmod(to, length));
    } else {
        to = std::min(to, std::max(length, 0.0));
        stateTime_ = static_cast<float>(to);
    }
    std::size_t firstTrack = 0;
    for (std::size_t i = 0; i < s; ++i) {
        firstTrack += states[i].tracks.size();
    }
    Apply(state, firstTrack, stateTime_);
    if (!state.events.empty()) {
        FireEvents(state, from, to);
    }
}

int Animator::ChooseState() const {
    const std::vector<AnimationState>& all = states.States();
    auto condition = conditions_.begin();
    for (std::size_t s = 0; s < all.size(); ++s) {
        const auto end = condition + static_cast<std::ptrdiff_t>(all[s].when.size());
        const bool holds = std::all_of(condition, end, [this](const Condition& flag) {
            return parameters.At(flag.place) == flag.value;
        });
        if (holds) {
            return static_cast<int>(s);
        }
        condition = end;
    }
    return -1;
}

void Animator::Apply(const AnimationState& state, std::size_t firstTrack, float time) {
    for (std::size_t t = 0; t < state.tracks.size(); ++t) {
        const TrackBinding binding = tracks_[firstTrack + t];
        if (binding.target < 0 || !binding.usable) {
            continue;
        }
        Target& target = targets_[static_cast<std::size_t>(binding.target)];
        GameObject* object = target.object.Get();
        if (object == nullptr) {
            continue;
        }
        const AnimationTrack& track = state.tracks[t];
        std::array<float, 4> value{0, 0, 0, 0};
        switch (binding.property) {
            case Property::kPosition:
                Sample(track.keys, time, 2, value);
                object->SetLocalPosition(target.position + Vec3(value[0], value[1], 0));
                break;
            case Property::kScale:
                Sample(track.keys, time, 2, value);
                object->SetLocalScale({target.scale.x * value[0], target.scale.y * value[1], target.scale.z});
                break;
            case Property::kRotation:
                Sample(track.keys, time, 1, value);
                object->SetLocalRotation(target.rotation + value[0]);
                break;
            case Property::kColour: {
                Sample(track.keys, time, 4, value);
                const Color colour{
                    std::clamp(value[0] / 255.0F, 0.0F, 1.0F), std::clamp(value[1] / 255.0F, 0.0F, 1.0F),
                    std::clamp(value[2] / 255.0F, 0.0F, 1.0F), std::clamp(value[3] / 255.0F, 0.0F, 1.0F)};
                if (auto* sprite = target.sprite != nullptr ? target.sprite : FindSprite(target, *object)) {
                    sprite->colour = colour;
                } else if (target.image != nullptr) {
                    target.image->SetColour(colour);
                }
                break;
            }
            case Property::kSprite: {
                const std::size_t frame = FrameAt(track.keys, time);
                auto* sprite = target.sprite != nullptr ? target.sprite : FindSprite(target, *object);
                if (sprite != nullptr && frame < track.frames.size()) {
                    sprite->sprite = track.frames[frame];
                }
                break;
            }
            case Property::kNone:
                break;
        }
    }
}

// Components are only ever added to an object, never taken away, so the first sprite renderer found stays
// the first; an object without one is looked at again only once it has gained components.
SpriteRenderer* Animator::FindSprite(Target& target, const GameObject& object) {
    if (target.componentsSeen != object.Components().size()) {
        target.sprite = object.GetComponent<SpriteRenderer>();
        target.image = target.sprite == nullptr ? object.GetComponent<Image>() : nullptr;
        target.componentsSeen = object.Components().size();
    }
    return target.sprite;
}

void Animator::FireEvents(const AnimationState& state, double from, double to) {
    std::vector<std::pair<double, Binding>> due;
    const double length = state.length;
    for (const AnimationEvent& event : state.events) {
        const double at = event.time;
        if (!state.loop || length <= 0) {
            if (from < at && at <= to) {
                due.emplace_back(at, event.call);
            }
            continue;
        }
        // A looping state passes the event at at + k * length for every loop k.
        const auto first = static_cast<std::int64_t>(from < at ? 0.0 : std::floor((from - at) / length) + 1);
        const auto last = static_cast<std::int64_t>(std::floor((to - at) / length));
        for (std::int64_t k = first; k <= last; ++k) {
            due.emplace_back(at + static_cast<double>(k) * length, event.call);
        }
    }
    if (due.empty()) {
        return;
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The calls may change flags or switch this object off; new flags count from the next update.
    const TypeRegistry& types = GetServices().Get<TypeRegistry>();
    for (const auto& [time, call] : due) {
        if (!IsActiveAndEnabled()) {
            break;
        }
        call.InvokeOn(Object(), types);
    }
}

void Animator::BindTracks() {
    tracks_.clear();
    for (const AnimationState& state : states) {
        for (const AnimationTrack& track : state.tracks) {
            const std::string& name = track.property;
            const Property property = name == "position"   ? Property::kPosition
                                      : name == "scale"    ? Property::kScale
                                      : name == "rotation" ? Property::kRotation
                                      : name == "colour"   ? Property::kColour
                                      : name == "sprite"   ? Property::kSprite
                                                           : Property::kNone;
            const int count = AnimatedValueCount(name);
            const bool usable = count >= 0 && CarriesValues(track.keys, static_cast<std::size_t>(count));
            tracks_.push_back({TargetIndexOf(track.target), property, usable});
        }
    }
    boundStates_ = states.Version();
}

void Animator::BindConditions() {
    conditions_.clear();
    for (const AnimationState& state : states) {
        for (const auto& [name, value] : state.when) {
            conditions_.push_back({parameters.Find(name), value});
        }
    }
    boundFlags_ = parameters.Layout();
}

int Animator::TargetIndexOf(const std::string& path) {
    GameObject* object = path.empty() ? &Object() : Object().FindChild(path);
    if (object == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].object.Get() == object) {
            return static_cast<int>(i);
        }
    }
    Target target;
    target.object = object;
    target.position = object->LocalPosition();
    target.rotation = object->LocalRotation();
    target.scale = object->LocalScale();
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

}  // namespace engine
