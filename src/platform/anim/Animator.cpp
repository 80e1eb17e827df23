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

// Plays animation states on an object and the objects below it. Awake resolves the tracks and
// conditions of all states into flat lists in state order, and Update binds them again when the
// version of the states or the layout of the flags has changed. Each update with time to spend
// then chooses a state, moves its time on, poses the targets and last of all fires the events
// passed. Poses are computed from rest poses recorded at binding, so they do not build up from
// frame to frame. The flat lists are read by running offsets, so binding and playing must walk the
// states in the same order.
const std::string kNoState;

// The track's first count numbers (at most four) at time t: linear between keys, held before the first
// key and after the last. The keys are known to carry that many numbers.
void Sample(const std::vector<AnimationKey>& keys, float t, std::size_t count, std::array<float, 4>& out) {
    // Finds the first key later than t, which needs the keys in time order. At the exact time of a
    // key, that key is already the one before next.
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
    // With keys of 10 at 0 s and 20 at 0.5 s, t = 0.2 gives a fraction of 0.4 and a value of 14.
    // The test on span keeps the division away from zero.
    const float fraction = span > 0 ? (t - from.time) / span : 1.0F;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = from.value[i] + (to.value[i] - from.value[i]) * fraction;
    }
}

// Whether Sample can read count numbers from every key; a sprite track (count 0) needs one key.
bool CarriesValues(const std::vector<AnimationKey>& keys, std::size_t count) {
    // The test for empty keys is needed because all_of holds for an empty list, while Sample reads
    // the front or back key. Surplus numbers in a key do no harm, as only the first count are
    // read.
    return !keys.empty() && std::all_of(keys.begin(), keys.end(), [count](const AnimationKey& key) {
        return key.value.size() >= count;
    });
}

// The frame of a "sprite" track at time t: the last key at or before t (the first before any).
std::size_t FrameAt(const std::vector<AnimationKey>& keys, float t) {
    std::size_t frame = 0;
    // Stops at the first later key: with keys at 0, 0.2 and 0.4, time 0.3 gives frame 1. Of
    // several keys at the same time the last one wins.
    for (std::size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) {
        frame = i;
    }
    return frame;
}

// Gives the part before the first dot, or the whole text if there is none. The view points into
// call, so it must not outlive that string.
std::string_view KindOfCall(const std::string& call) {
    const auto dot = call.find('.');
    return dot == std::string::npos ? std::string_view(call) : std::string_view(call).substr(0, dot);
}

// Checks what the JSON readers cannot see: whether each track's target exists below this object
// and whether the object carries the component each event calls. Reflect registers it as the
// type's validation.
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
            // Only the object's own components count; one on a child does not satisfy the call,
            // because events are invoked on the animator's object.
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

// Returns a reference, so the empty answer needs a string that outlives the call, which is what
// kNoState provides.
const std::string& Animator::CurrentState() const {
    return current_ < 0 ? kNoState : currentName_;
}

void Animator::Awake() {
    // Cleared before the tracks are bound, so the poses the targets have at this moment become
    // their rest poses.
    rests_.clear();
    BindTracks();
    BindConditions();
}

void Animator::Update() {
    const float deltaTime = GetTime().DeltaTime();
    if (deltaTime <= 0) {
        return;  // speed 0: the state, its time and its pose all stand still
    }
    if (boundStates_ != states.Version()) {
        // The rest poses are deliberately kept here. Targets may be in the middle of a clip, and
        // recording them anew would take an animated pose for the resting one.
        BindTracks();  // the states were replaced after the animator woke
        BindConditions();
    } else if (boundFlags_ != parameters.Layout()) {
        // The places stored in conditions_ belong to one layout of the flags, so they are looked
        // up again before ChooseState reads through them.
        BindConditions();  // a flag was set for the first time, or the flags were read anew
    }
    double from = stateTime_;
    const int chosen = ChooseState();
    if (chosen != current_) {
        current_ = chosen;
        currentName_ = chosen < 0 ? std::string() : states[static_cast<std::size_t>(chosen)].name;
        stateTime_ = 0;
        // Events fire when they lie after from and not after to. Starting at -1 lets an event at
        // time 0 fire as the state is entered; starting at 0 would miss it.
        from = -1;
    }
    if (current_ < 0) {
        return;
    }
    const auto s = static_cast<std::size_t>(current_);
    const AnimationState& state = states[s];
    const double length = state.length;
    // The -1 marks a fresh state only for the events. The time itself starts at 0, so a first step
    // of 0.1 s leads to 0.1.
    double to = std::max(from, 0.0) + deltaTime;
    if (state.loop && length > 0) {
        // Only the stored time wraps, while to runs on past the end for FireEvents. With a length
        // of 2, going from 1.5 by 1 s stores 0.5 and passes 1.5 to 2.5 on.
        stateTime_ = static_cast<float>(std::fmod(to, length));
    } else {
        // The time stops at the end and the last pose is held. From the next update on, from
        // equals to, so no event fires twice.
        to = std::min(to, std::max(length, 0.0));
        stateTime_ = static_cast<float>(to);
    }
    std::size_t firstTrack = 0;
    for (std::size_t i = 0; i < s; ++i) {
        // Adds up the tracks of the earlier states to find where this state's tracks begin in the
        // flat list made by BindTracks.
        firstTrack += states[i].tracks.size();
    }
    // Posing comes before the events, so the operations they call find the targets in their new
    // pose.
    Apply(state, firstTrack, stateTime_);
    if (!state.events.empty()) {
        FireEvents(state, from, to);
    }
}

// The order of the states is their priority. A state without conditions always holds, so those
// listed after it are never chosen, and as the last one it serves as a fallback. With -1 nothing
// is posed and the targets stay as they are.
int Animator::ChooseState() const {
    const std::vector<AnimationState>& all = states.States();
    std::size_t first = 0;  // of the state's conditions in conditions_
    for (std::size_t s = 0; s < all.size(); ++s) {
        const std::size_t count = all[s].when.size();
        if (count == 0) {
            return static_cast<int>(s);  // without reading any conditions: most animators have none
        }
        const auto begin = conditions_.begin() + static_cast<std::ptrdiff_t>(first);
        const bool holds =
            std::all_of(begin, begin + static_cast<std::ptrdiff_t>(count),
                        [this](const Condition& flag) { return parameters.At(flag.place) == flag.value; });
        if (holds) {
            return static_cast<int>(s);
        }
        // Moves on to the next state's conditions: states with 2, 1 and 3 of them begin at 0, 2
        // and 3. States without conditions need no step, since they return above.
        first += count;
    }
    return -1;
}

void Animator::Apply(const AnimationState& state, std::size_t firstTrack, float time) {
    for (std::size_t t = 0; t < state.tracks.size(); ++t) {
        BoundTrack& bound = TrackAt(firstTrack + t);
        if (!bound.usable) {
            continue;
        }
        GameObject* object = bound.rest.object.Get();
        if (object == nullptr) {
            continue;
        }
        const AnimationTrack& track = state.tracks[t];
        std::array<float, 4> value{0, 0, 0, 0};
        const RestPose& rest = bound.rest;
        switch (bound.property) {
            case Property::kPosition:
                Sample(track.keys, time, 2, value);
                // Adds to the rest position and not to the current one, so repeated frames do not
                // drift. The 0 keeps the rest depth.
                object->SetLocalPosition(rest.position + Vec3(value[0], value[1], 0));
                break;
            case Property::kScale:
                Sample(track.keys, time, 2, value);
                // Keys multiply the rest scale: a rest of 2 and a key of 1.5 give 3, and a key of
                // 1 leaves the size alone.
                object->SetLocalScale({rest.scale.x * value[0], rest.scale.y * value[1], rest.scale.z});
                break;
            case Property::kRotation:
                Sample(track.keys, time, 1, value);
                object->SetLocalRotation(rest.rotation + value[0]);
                break;
            case Property::kColour: {
                Sample(track.keys, time, 4, value);
                // Colour bytes become fractions, 255 giving 1 and 51 giving 0.2. Unlike the other
                // properties, colour replaces what was there and is not combined with a rest
                // value.
                const Color colour{
                    std::clamp(value[0] / 255.0F, 0.0F, 1.0F), std::clamp(value[1] / 255.0F, 0.0F, 1.0F),
                    std::clamp(value[2] / 255.0F, 0.0F, 1.0F), std::clamp(value[3] / 255.0F, 0.0F, 1.0F)};
                // A sprite renderer comes before an image. FindSprite also refreshes bound.image,
                // so it has to run before the branch below reads it.
                if (auto* sprite = bound.sprite != nullptr ? bound.sprite : FindSprite(bound, *object)) {
                    sprite->colour = colour;
                } else if (bound.image != nullptr) {
                    bound.image->SetColour(colour);
                }
                break;
            }
            case Property::kSprite: {
                const std::size_t frame = FrameAt(track.keys, time);
                auto* sprite = bound.sprite != nullptr ? bound.sprite : FindSprite(bound, *object);
                // Loading goes on after errors and states can be edited in code, so there may be
                // fewer frames than keys. The picture then stays as it is.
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
SpriteRenderer* Animator::FindSprite(BoundTrack& track, const GameObject& object) {
    const auto components = static_cast<std::uint32_t>(object.Components().size());
    if (track.componentsSeen != components) {
        track.sprite = object.GetComponent<SpriteRenderer>();
        track.image = track.sprite == nullptr ? object.GetComponent<Image>() : nullptr;
        // Recorded even when nothing was found, so an object without either component is not
        // searched on every frame. A sprite renderer added later changes the count and takes over
        // from the image.
        track.componentsSeen = components;
    }
    return track.sprite;
}

void Animator::FireEvents(const AnimationState& state, double from, double to) {
    // The calls are copied before any is made, so an operation that changes the states cannot pull
    // the list away from under the loop below.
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
        // With a length of 2, an event at 0.5 and a step from 0.25 to 4.75, first is 0 and last is
        // 2, so it fires for 0.5, 2.5 and 4.5. If the event was not reached, last is below first
        // and the loop does not run.
        const auto last = static_cast<std::int64_t>(std::floor((to - at) / length));
        for (std::int64_t k = first; k <= last; ++k) {
            due.emplace_back(at + static_cast<double>(k) * length, event.call);
        }
    }
    if (due.empty()) {
        return;
    }
    // Calls were gathered event by event, so several loops in one step must be merged by time. The
    // stable sort keeps the authored order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The calls may change flags or switch this object off; new flags count from the next update.
    const TypeRegistry& types = GetServices().Get<TypeRegistry>();
    for (const auto& [time, call] : due) {
        // Asked before every call, since the one before may have switched the animator off. The
        // remaining calls are dropped and not put off, as the state's time has already moved past
        // them.
        if (!IsActiveAndEnabled()) {
            break;
        }
        call.InvokeOn(Object(), types);
    }
}

void Animator::BindTracks() {
    std::size_t count = 0;
    moreTracks_.clear();
    for (const AnimationState& state : states) {
        for (const AnimationTrack& track : state.tracks) {
            BoundTrack bound;
            const AnimatedPropertyName named = AnimatedPropertyNamed(track.property);
            bound.property = named.property;
            const int values = named.values;
            // The sign is tested first, because -1 for an unknown property would turn into a huge
            // count in the cast.
            bound.usable = values >= 0 && CarriesValues(track.keys, static_cast<std::size_t>(values));
            if (const RestPose* rest = RestOf(track.target)) {
                // Copied and not pointed to, since rests_ can grow while later tracks are bound.
                bound.rest = *rest;
            }
            // The first kTracksInside tracks go into the animator's own array and the rest into
            // moreTracks_, numbered as one sequence by count.
            if (count < kTracksInside) {
                tracksInside_[count] = bound;
            } else {
                moreTracks_.push_back(bound);
            }
            ++count;
        }
    }
    boundStates_ = states.Version();
}

void Animator::BindConditions() {
    conditions_.clear();
    for (const AnimationState& state : states) {
        for (const auto& [name, value] : state.when) {
            // Adds exactly one entry per flag of each state, in the map's order. ChooseState
            // relies on this when it steps by when.size().
            conditions_.push_back({parameters.Find(name), value});
        }
    }
    boundFlags_ = parameters.Layout();
}

// Gives the one rest pose kept for each object, recording it on first use, so tracks that share a
// target start from the same pose. The pointer is meant for immediate use, because the next new
// object may move the entries. Null means the path leads to no object.
const Animator::RestPose* Animator::RestOf(const std::string& path) {
    GameObject* object = path.empty() ? &Object() : Object().FindChild(path);
    if (object == nullptr) {
        return nullptr;
    }
    for (const RestPose& rest : rests_) {
        if (rest.object.Get() == object) {
            return &rest;
        }
    }
    rests_.push_back({object, object->LocalPosition(), object->LocalRotation(), object->LocalScale()});
    return &rests_.back();
}

}  // namespace engine
