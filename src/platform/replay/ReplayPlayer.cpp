/*
 * Plays a parsed recording through the engine and checks that the game's state follows it. Begin
 * comes first: it restores the preferences and the scene and registers the player as frame
 * observer. For each frame, PrepareFrame then supplies the touch and the frame time, and
 * FrameEnded counts the frame and checks the digests due at it. next_ is the shared position in
 * the records, and status_ stops the progress once the replay fails, departs or finishes. When a
 * digest differs, Check uses the recorded objects kept by Remember to name the difference.
 */
#include "platform/replay/ReplayPlayer.h"

#include "platform/content/ContentLibrary.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/state/StateDump.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Nothing means the recorded event did not mention this setting, which is different from false.
std::optional<bool> Setting(const nlohmann::json& settings, const char* key) {
    if (settings.contains(key) && settings[key].is_boolean()) {
        return settings[key].get<bool>();
    }
    return std::nullopt;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine, const ReplayFile& replay) : engine_(engine), replay_(replay) {}

ReplayPlayer::~ReplayPlayer() {
    // An observer set by someone else in the meantime is left in place.
    if (engine_.GetFrameObserver() == this) {
        engine_.SetFrameObserver(nullptr);
    }
}

// The preferences go in before the scene, so that code run by the scene's loading finds the
// recorded values. A missing scene leaves the status Failed, and the two checks at the end then do
// nothing.
ReplayPlayer::Status ReplayPlayer::Begin() {
    Prefs& prefs = engine_.GetPrefs();
    for (const auto& [key, value] : replay_.header.ints) {
        prefs.SetInt(key, value);
    }
    for (const auto& [key, value] : replay_.header.strings) {
        prefs.SetString(key, value);
    }
    if (!replay_.header.scene.empty()) {
        ApplyEvent({"load", replay_.header.scene});
    }
    engine_.SetFrameObserver(this);
    // A recording ended before its first frame still holds the state it started in.
    CheckDigestsOfThisFrame();
    // A recording without a single frame is finished here already.
    FinishFrame();
    return status_;
}

// Looks ahead without moving next_. -1 cannot be mistaken for a frame time, as ParseFrames accepts
// only 0 to 1.
float ReplayPlayer::NextFrameTime() const {
    for (std::size_t i = next_; i < replay_.records.size(); ++i) {
        if (const auto* frames = std::get_if<ReplayFrames>(&replay_.records[i])) {
            return frames->dt;
        }
    }
    return -1;
}

float ReplayPlayer::PrepareFrame() {
    while (next_ < replay_.records.size()) {
        const ReplayRecord& record = replay_.records[next_];
        // The record is not passed here; FrameEnded does that when its run is used up. A run of 3
        // frames therefore gives the same touch and time to three calls.
        if (const auto* frames = std::get_if<ReplayFrames>(&record)) {
            engine_.GetInput().SetRecordedFrame(frames->touch);
            return frames->dt;
        }
        if (const auto* event = std::get_if<ReplayEvent>(&record)) {
            ApplyEvent(*event);
            // Only a failed load gets here; next_ stays on that event and no frame time is given.
            if (status_ != Status::Playing) {
                return 0;
            }
        }
        // A digest waiting here stands at a frame already checked or not reached: FrameEnded checks it.
        ++next_;
    }
    status_ = Status::Finished;
    return 0;
}

void ReplayPlayer::InputSampled(float /*realDeltaTime*/, const Input& /*input*/) {}

// Needs next_ to stand on the frames record that PrepareFrame stopped at; std::get throws for any
// other kind.
void ReplayPlayer::FrameEnded() {
    if (status_ != Status::Playing || next_ >= replay_.records.size()) {
        return;
    }
    ++frame_;
    const auto& frames = std::get<ReplayFrames>(replay_.records[next_]);
    // For a count of 3 this reaches 1, 2, then 3, where it starts again at 0 and next_ moves to
    // the record behind the run.
    if (++usedOfRun_ == frames.count) {
        usedOfRun_ = 0;
        ++next_;
    }
    // In the middle of a run next_ is still on the frames record, so this returns at once.
    CheckDigestsOfThisFrame();
}

void ReplayPlayer::CheckDigestsOfThisFrame() {
    // A loop, because several digests may stand at one frame. The first departure ends it, so its
    // message is kept.
    while (status_ == Status::Playing && next_ < replay_.records.size()) {
        const auto* digest = std::get_if<ReplayDigest>(&replay_.records[next_]);
        if (digest == nullptr || digest->frame != frame_) {
            break;
        }
        Check(*digest);
        ++next_;
    }
}

void ReplayPlayer::FinishFrame() {
    // Counts the frames left, not the records: an event behind the last frame does not keep the
    // replay playing.
    if (status_ == Status::Playing && NextFrameTime() < 0) {
        status_ = Status::Finished;
    }
}

void ReplayPlayer::ApplyEvent(const ReplayEvent& event) {
    if (event.kind == "load") {
        const auto scene = event.value.get<std::string>();
        // The content is the recording's (its digest was checked), so a scene that fails to load here
        // failed while recording too, and the game went on from its failure panel; the digests check that.
        if (!engine_.Content().SceneExists(scene)) {
            status_ = Status::Failed;
            message_ = "the replay loads the scene \"" + scene + "\", which does not exist";
        } else {
            engine_.GetSceneManager().LoadNow(scene);
        }
    } else if (event.kind == "speed") {
        engine_.GetTime().SetTimeScale(event.value.get<float>());
    } else if (event.kind == "ads") {
        // With another kind of ad service the cast gives null and the event has no effect; the
        // store below works alike.
        if (auto* ads = dynamic_cast<LocalAdService*>(&engine_.Ads())) {
            ads->SetReadiness(Setting(event.value, "bannerReady"), Setting(event.value, "interstitialReady"));
        }
    } else if (event.kind == "store") {
        if (auto* store = dynamic_cast<LocalPurchaseService*>(&engine_.Store())) {
            store->SetPolicy(Setting(event.value, "ready"), Setting(event.value, "confirm"));
        }
    }
}

// Applies one digest's changes to the recorded state. Departures come first, since an object may
// leave and return with the same id in one record, under new keys.
void ReplayPlayer::Remember(const ReplayDigest& digest) {
    for (const ObjectId id : digest.gone) {
        const auto found = recorded_.find(id);
        if (found != recorded_.end()) {
            for (std::uint32_t i = 0; i < found->second.fields.size(); ++i) {
                keys_.erase(found->second.firstKey + i);
            }
            recorded_.erase(found);
        }
    }
    for (const ReplayObject& object : digest.added) {
        for (std::uint32_t i = 0; i < object.fields.size(); ++i) {
            // A key leads to the object's id and the entry's position in it. The numbers must grow
            // as in ReplayDigestWriter, in file order.
            keys_[nextKey_ + i] = {object.id, i};
        }
        recorded_[object.id] = {object.object, object.fields, object.hashes, nextKey_};
        nextKey_ += static_cast<std::uint32_t>(object.fields.size());
    }
    // If an object of 3 entries started at key 5, a change of key 7 replaces its hash at position
    // 2.
    for (const auto& [key, hash] : digest.changed) {
        const auto found = keys_.find(key);
        if (found != keys_.end()) {
            recorded_[found->second.first].hashes[found->second.second] = hash;
        }
    }
}

void ReplayPlayer::Check(const ReplayDigest& digest) {
    // Done even when the digests turn out equal, because the next record holds only the
    // differences from this one.
    Remember(digest);
    ++checked_;
    if (digest_.Take(engine_) == digest.digest) {
        return;
    }
    // Only a departure needs the whole state, to name what departed.
    const StateDump dump = StateDump::Take(engine_);
    // The dump names its fields while the recording uses indices into fieldNames, so the names are
    // looked up here.
    std::unordered_map<std::string, std::uint32_t> fieldIndex;
    for (std::uint32_t i = 0; i < replay_.fieldNames.size(); ++i) {
        fieldIndex.emplace(replay_.fieldNames[i], i);
    }
    std::unordered_map<ObjectId, char> present;
    for (const StateEntry& entry : dump.Entries()) {
        present[entry.objectId] = 1;
        const auto object = recorded_.find(entry.objectId);
        if (object == recorded_.end()) {
            Depart(StateDump::Describe(entry, "and the recording has no such object"));
            return;
        }
        const auto field = fieldIndex.find(entry.field);
        const auto& fields = object->second.fields;
        // A name the file never introduced counts as not found. Otherwise the place in fields is
        // also the place in hashes, as the two run in parallel.
        const auto at =
            field == fieldIndex.end() ? fields.end() : std::find(fields.begin(), fields.end(), field->second);
        if (at == fields.end()) {
            Depart(StateDump::Describe(entry, "which the recording does not have"));
            return;
        }
        if (object->second.hashes[static_cast<std::size_t>(at - fields.begin())] !=
            StateDump::ValueHash(entry)) {
            Depart(StateDump::Describe(entry, "the recording has another value"));
            return;
        }
    }
    // The loop above sees only objects that exist now, so those found only in the recording need
    // this second pass.
    for (const auto& [id, object] : recorded_) {
        if (!present.contains(id)) {
            Depart((object.object.empty() ? std::string("the game")
                                          : "object " + object.object + " (id " + std::to_string(id) + ")") +
                   " is missing; the recording has it");
            return;
        }
    }
    // Reached when neither pass finds a difference, for example when two different values share
    // the same 16-bit hash.
    Depart("the state digest differs");
}

// Leaving Playing stops FrameEnded from counting and checking further, so the frame in the message
// is the one whose digest failed.
void ReplayPlayer::Depart(const std::string& what) {
    status_ = Status::Departed;
    message_ = "the replay departs from the recording at frame " + std::to_string(frame_) + ": " + what;
}

}  // namespace engine
