/*
 * Builds the recording as one growing text and copies it to the attached files. The constructor
 * starts the text with the header line; after that, equal frames gather in a pending run, and the
 * run is closed before an event or a digest is appended, so that the lines stay in the order the
 * game was played. Each sink remembers how much of the text it has been given, so a file attached
 * late still receives it from the header on. Ending a file adds a last digest where one is due and
 * then an end line.
 */
#include "platform/replay/ReplayRecorder.h"

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Two frames without a touch count as equal; otherwise phase and position must match exactly,
// since one stored touch stands for the whole run.
bool SameTouch(const std::optional<Touch>& a, const std::optional<Touch>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->phase == b->phase && a->position == b->position);
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, std::string version, std::string firstScene)
    : engine_(engine) {
    ReplayHeader header;
    header.version = std::move(version);
    header.content = ReplayFile::ContentDigest(engine.Config().contentDir);
    header.seed = engine.Config().seed;
    header.scene = std::move(firstScene);
    header.ints = engine.GetPrefs().Ints();
    header.strings = engine.GetPrefs().Strings();
    history_ = ReplayFile::HeaderLine(header);
    engine_.SetFrameObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    DetachAll();
    // Another observer may have taken this one's place since, and it must not be removed here.
    if (engine_.GetFrameObserver() == this) {
        engine_.SetFrameObserver(nullptr);
    }
}

void ReplayRecorder::DetachAll() {
    if (sinks_.empty()) {
        return;
    }
    CloseRun();
    // A digest already written for this frame count is not repeated: after 120 frames it exists,
    // after 130 one more is due. digestedAt_ also starts at 0, so it cannot tell whether frame 0
    // has a digest, and that case is tested apart.
    if (digestedAt_ != frames_ || frames_ == 0) {
        WriteDigest();
    }
    for (Sink& sink : sinks_) {
        End(sink);
    }
    sinks_.clear();
}

ReplayRecorder* ReplayRecorder::Of(Engine& engine) {
    return dynamic_cast<ReplayRecorder*>(engine.GetFrameObserver());
}

bool ReplayRecorder::Attach(const std::filesystem::path& file, std::string& error,
                            std::optional<std::uintmax_t> limit) {
    if (Attached(file)) {
        error = file.string() + " is being recorded already";
        return false;
    }
    std::FILE* opened = std::fopen(file.c_str(), "wb");
    if (opened == nullptr) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // flushedTo starts at 0, so the first Flush writes the whole text; a limit smaller than that
    // makes the attach fail.
    Sink sink{opened, file, limit, 0};
    // What is still pending belongs to the second being played; it follows with that second.
    if (!Flush(sink)) {
        error = "cannot write " + file.string();
        return false;
    }
    sinks_.push_back(std::move(sink));
    return true;
}

bool ReplayRecorder::Attached(const std::filesystem::path& file) const {
    return std::any_of(sinks_.begin(), sinks_.end(), [&file](const Sink& sink) { return sink.path == file; });
}

bool ReplayRecorder::Detach(const std::filesystem::path& file) {
    const auto found =
        std::find_if(sinks_.begin(), sinks_.end(), [&file](const Sink& sink) { return sink.path == file; });
    if (found == sinks_.end()) {
        return false;
    }
    // Neither this nor the digest touches sinks_, so found stays valid until the erase.
    CloseRun();
    if (digestedAt_ != frames_ || frames_ == 0) {
        WriteDigest();
    }
    End(*found);
    sinks_.erase(found);
    return true;
}

void ReplayRecorder::End(Sink& sink) {
    if (Flush(sink)) {
        // The end line goes to this file alone and not into history_, which goes on growing for
        // the other sinks.
        const std::string end = ReplayFile::EndLine(frames_);
        std::fputs(end.c_str(), sink.file);
        std::fclose(sink.file);
        sink.file = nullptr;
    }
}

void ReplayRecorder::Note(const std::string& kind, const nlohmann::json& value) {
    // The frames played before the change must stand before it, or a player would apply the change
    // too early.
    CloseRun();
    Append(ReplayFile::Line(ReplayEvent{kind, value}));
}

void ReplayRecorder::InputSampled(float realDeltaTime, const Input& input) {
    const std::optional<Touch> touch = input.FrameTouch();
    // Three frames with the same frame time and touch become one record with count 3. A run that
    // reaches 2^30 frames is left as it is and a new one begins.
    if (run_ && run_->dt == realDeltaTime && SameTouch(run_->touch, touch) && run_->count < (1U << 30U)) {
        ++run_->count;
        return;
    }
    CloseRun();
    run_ = ReplayFrames{1, realDeltaTime, touch};
}

void ReplayRecorder::FrameEnded() {
    ++frames_;
    if (frames_ % ReplayFile::kDigestInterval == 0) {
        // The digest describes the state after exactly this frame, so the run ends here even if
        // the next frame would have continued it.
        CloseRun();
        WriteDigest();
        Flush();
    }
}

void ReplayRecorder::CloseRun() {
    if (run_) {
        Append(ReplayFile::Line(*run_));
        run_.reset();
    }
}

void ReplayRecorder::WriteDigest() {
    digestedAt_ = frames_;
    Append(digests_.Line(frames_, engine_));
}

void ReplayRecorder::Append(const std::string& line) {
    history_ += line;
}

void ReplayRecorder::Flush() {
    for (auto it = sinks_.begin(); it != sinks_.end();) {
        // A sink that returns false has closed its file already and only needs dropping; the
        // remaining sinks are still served.
        it = Flush(*it) ? it + 1 : sinks_.erase(it);
    }
}

bool ReplayRecorder::Flush(Sink& sink) {
    const std::size_t size = history_.size() - sink.flushedTo;
    if (size == 0) {
        return true;
    }
    // The pending lines are written whole or not at all: with a limit of 1000 and 900 bytes
    // written, 150 more are refused, while 100 still fit.
    if (sink.limit && sink.flushedTo + size > *sink.limit) {
        // Left without its end line: it plays up to here, like a recording that was cut short.
        engine_.GetLog().Write("The replay " + sink.path.string() + " reached its size limit; it ends here");
        std::fclose(sink.file);
        sink.file = nullptr;
        return false;
    }
    const bool written = std::fwrite(history_.data() + sink.flushedTo, 1, size, sink.file) == size;
    // The flush hands the lines to the system, so they outlast the game if it is killed.
    if (!written || std::fflush(sink.file) != 0) {
        engine_.GetLog().Write("The replay " + sink.path.string() +
                               " cannot be written; recording to it stops");
        std::fclose(sink.file);
        sink.file = nullptr;
        return false;
    }
    sink.flushedTo = history_.size();
    return true;
}

}  // namespace engine
