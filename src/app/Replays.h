// Recording and playing back games: `--record FILE` in every mode, the replays the game keeps in its
// data folder (replays/current.pgr for this run, replays/last.pgr for the run before), and
// `--replay FILE` in the window (at its own pace, with pause and x1/x2/x4) or headless (as fast as
// possible, one JSON line: {"level","result","health","coins","frames","match"}).
#pragma once

#include "app/CommandLine.h"
#include "platform/replay/ReplayRecorder.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Exit status of a replay that departs from its recording.
inline constexpr int kReplayDeparted = 3;

// Starts recording before firstScene is loaded (empty: the mode loads its scenes itself) into the
// file of --record and, in the window, into the data folder; nullptr with a message on standard error
// when the --record file cannot be written. keepInMemory records even without a file (the driver's
// `record` command may start one later).
std::unique_ptr<engine::ReplayRecorder> StartRecording(engine::Engine& engine, const Options& options,
                                                       const std::string& firstScene, bool windowed,
                                                       bool keepInMemory, bool& failed);

int RunReplay(const Options& options);

}  // namespace app
