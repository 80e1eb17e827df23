// Plays a replay into a fresh engine: the recorded stored preferences and first scene, then frame by
// frame the recorded touch and frame time, the recorded changes between frames, and at every recorded
// digest a check that the game is in the recorded state. The first departure stops the replay and
// names the frame and the first object and field that differ.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/replay/ReplayFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ReplayPlayer : public FrameObserver {
public:
    enum class Status { Playing, Finished, Departed, Failed };

    // The engine must be new, made with the replay's seed and content folder.
    ReplayPlayer(Engine& engine, const ReplayFile& replay);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;
    ReplayPlayer(ReplayPlayer&&) = delete;
    ReplayPlayer& operator=(ReplayPlayer&&) = delete;
    ~ReplayPlayer() override;

    // Loads the first scene; Failed (with Message) when it cannot be loaded.
    Status Begin();
    // Runs one recorded frame (and the changes recorded before it) through runFrame, which calls
    // Engine::Frame (the window also pumps and draws around it).
    template <class RunFrame>
    Status Advance(RunFrame&& runFrame) {
        if (status_ != Status::Playing) {
            return status_;
        }
        const float dt = PrepareFrame();
        if (status_ == Status::Playing) {
            runFrame(dt);
            FinishFrame();
        }
        return status_;
    }
    Status GetStatus() const { return status_; }
    // Why the replay departed or failed.
    const std::string& Message() const { return message_; }
    std::uint64_t Frame() const { return frame_; }
    // The real time of the frame to come (0 at the end).
    float NextFrameTime() const;
    std::uint64_t DigestsChecked() const { return checked_; }

    void InputSampled(float realDeltaTime, const Input& input) override;
    void FrameEnded() override;

private:
    struct Recorded {
        std::string object;
        std::vector<std::uint32_t> fields;
        std::vector<std::uint16_t> hashes;
        std::uint32_t firstKey = 0;
    };

    float PrepareFrame();
    void FinishFrame();
    // Checks the digests recorded after the frame just played (or, before the first, of the start).
    void CheckDigestsOfThisFrame();
    void ApplyEvent(const ReplayEvent& event);
    void Check(const ReplayDigest& digest);
    void Remember(const ReplayDigest& digest);
    void Depart(const std::string& what);

    Engine& engine_;
    const ReplayFile& replay_;
    std::size_t next_ = 0;         // the record that comes next
    std::uint32_t usedOfRun_ = 0;  // frames already played of the frames record at next_
    std::uint64_t frame_ = 0;
    std::uint64_t checked_ = 0;
    // The recorded state as the digests so far describe it: objects by id, keys to (object, entry).
    std::unordered_map<ObjectId, Recorded> recorded_;
    std::unordered_map<std::uint32_t, std::pair<ObjectId, std::uint32_t>> keys_;
    std::uint32_t nextKey_ = 0;
    StateDigest digest_;
    Status status_ = Status::Playing;
    std::string message_;
};

}  // namespace engine
