// Records a game as it is played: watches the engine's frames (the input each one consumed and its
// real frame time), takes the changes made from outside the frame loop, and every 60 frames a state
// digest. The whole recording is kept in memory from the first frame, so a file can be started at any
// moment (the driver's `record`) and still plays from the start; while a file is attached, each
// second's lines reach the disk together, so a game killed while recording leaves a file that plays
// up to its last complete second.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/replay/ReplayFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ReplayRecorder : public FrameObserver {
public:
    // Starts recording the engine as it is now (its seed and stored preferences), before firstScene is
    // loaded (empty: the recording loads its scenes as events), and watches its frames until destroyed.
    ReplayRecorder(Engine& engine, std::string version, std::string firstScene);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ReplayRecorder(ReplayRecorder&&) = delete;
    ReplayRecorder& operator=(ReplayRecorder&&) = delete;
    ~ReplayRecorder() override;

    // Writes everything so far to the file and keeps it going; false with the reason when it cannot be
    // opened. A limit (bytes) stops writing the file before it would pass it.
    bool Attach(const std::filesystem::path& file, std::string& error,
                std::optional<std::uintmax_t> limit = std::nullopt);
    // Ends the file (its last digest and its end line); the recording goes on in memory. False when
    // no such file is attached.
    bool Detach(const std::filesystem::path& file);
    bool Attached(const std::filesystem::path& file) const;
    void DetachAll();

    // The recorder watching the engine's frames, if any.
    static ReplayRecorder* Of(Engine& engine);

    // A change made between frames (see ReplayEvent).
    void Note(const std::string& kind, const nlohmann::json& value);

    std::uint64_t Frames() const { return frames_; }
    std::size_t Bytes() const { return history_.size(); }

    void InputSampled(float realDeltaTime, const Input& input) override;
    void FrameEnded() override;

private:
    struct Sink {
        std::FILE* file = nullptr;
        std::filesystem::path path;
        std::optional<std::uintmax_t> limit;
        std::size_t flushedTo = 0;
    };

    void CloseRun();
    void WriteDigest();
    void Append(const std::string& line);
    void Flush();
    // False when the file is given up (full or failing) and has been closed.
    bool Flush(Sink& sink);
    void End(Sink& sink);

    Engine& engine_;
    std::string history_;
    std::optional<ReplayFrames> run_;
    std::uint64_t frames_ = 0;
    std::uint64_t digestedAt_ = 0;
    ReplayDigestWriter digests_;
    std::vector<Sink> sinks_;
};

}  // namespace engine
